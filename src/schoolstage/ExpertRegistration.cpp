#include "ExpertRegistration.h"

#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/Helpers.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "export/WriteErrors.h"

#include <QFile>

namespace {

constexpr int maxNameBytes = 180;

QString rightAligned(const QString &label, int width)
{
    return label.rightJustified(width, QLatin1Char(' '));
}

} // namespace

ExpertRegistration::ExpertRegistration(TDataSC &dataModule) : m_dataModule(dataModule) {}

ExpertRegistration::Field ExpertRegistration::firstMissing(const Expert &expert)
{
    if (expert.subjects.isEmpty())
        return Field::Subject;
    const std::pair<const QString *, Field> order[] = {
        {&expert.surname, Field::Surname}, {&expert.name, Field::Name}, {&expert.patronymic, Field::Patronymic},
        {&expert.email, Field::Email}, {&expert.password, Field::Password}};
    for (const auto &[text, field] : order) {
        if (text->trimmed().isEmpty())
            return field;
    }
    return Field::None;
}

QString ExpertRegistration::missingMessage(Field field)
{
    switch (field) {
    case Field::Subject: return QStringLiteral("Не определена предметная область");
    case Field::Surname: return QStringLiteral("Не введена фамилия");
    case Field::Name: return QStringLiteral("Не введено имя");
    case Field::Patronymic: return QStringLiteral("Не введено отчество");
    case Field::Email: return QStringLiteral("Не введен логин (E-Mail)");
    case Field::Password: return QStringLiteral("Не введен пароль");
    case Field::None: break;
    }
    return {};
}

bool ExpertRegistration::loginExists(const QString &login)
{
    Statement existsMail(m_dataModule, QStringLiteral("ExistsMail"));
    existsMail.bind(QStringLiteral("LOGIN"), login);
    existsMail.open();
    const bool taken = existsMail.intValue(QStringLiteral("em")) > 0;
    existsMail.close();
    return taken;
}

QString ExpertRegistration::cardBaseName(const Expert &expert)
{
    return Helpers::safeFileName(expert.surname + QLatin1Char(' ') + expert.name + QLatin1Char(' ') + expert.patronymic,
                                 maxNameBytes);
}

QStringList ExpertRegistration::cardLines(const Expert &expert)
{
    return {
        rightAligned(QStringLiteral("Дата регистрации: "), 29) + AppEnvironment::today().toString(QStringLiteral("dd.MM.yyyy")),
        rightAligned(QStringLiteral("Роль в АИС: "), 29) + QStringLiteral("Школшьный эксперт"),
        rightAligned(QStringLiteral("Фамилия: "), 29) + Helpers::my_ucfirst(expert.surname),
        rightAligned(QStringLiteral("Имя: "), 29) + Helpers::my_ucfirst(expert.name),
        rightAligned(QStringLiteral("Отчество: "), 29) + Helpers::my_ucfirst(expert.patronymic),
        QString(96, QLatin1Char('_')),
        // The login and password as stored (trimmed), so that the card opens the account.
        rightAligned(QStringLiteral("Логин (E-Mail): "), 16) + expert.email.trimmed(),
        rightAligned(QStringLiteral("Пароль: "), 16) + expert.password.trimmed(),
    };
}

QString ExpertRegistration::registerExpert(const Expert &expert)
{
    const QString email = expert.email.trimmed();
    QString card;
    try {
        Transaction transaction(m_dataModule);
        // Checked again inside the transaction: another client may have taken it meanwhile.
        if (loginExists(email))
            throw AppError(QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));

        Statement area(m_dataModule, QStringLiteral("GETareaUser"));
        area.bind(QStringLiteral("USERID"), m_dataModule.userID);
        area.open();
        const QVariant areaID = area.value(QStringLiteral("areaID"));
        area.close();

        Statement user(m_dataModule, QStringLiteral("INScoord"));
        user.bind(QStringLiteral("SURNAME"), Helpers::my_ucfirst(expert.surname));
        user.bind(QStringLiteral("NAME"), Helpers::my_ucfirst(expert.name));
        user.bind(QStringLiteral("PATRONYMIC"), Helpers::my_ucfirst(expert.patronymic));
        user.bind(QStringLiteral("PHONE"), expert.phone);
        user.bind(QStringLiteral("EMAIL"), email);
        user.bind(QStringLiteral("PASSWORDC"), TBCrypt::HashPassword(expert.password.trimmed()));
        user.bind(QStringLiteral("AREAID"), areaID);
        user.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
        user.bind(QStringLiteral("DATECREATE"), AppEnvironment::today());
        user.bind(QStringLiteral("DATELASTENTER"), AppEnvironment::today());
        user.exec();
        const int userId = user.query().lastInsertId().toInt();
        if (userId <= 0)
            throw AppError(QStringLiteral("Сервер не сообщил номер новой учетной записи."));

        Statement add(m_dataModule, QStringLiteral("INSuser3addExpert"));
        add.bind(QStringLiteral("USERID"), userId);
        add.exec();

        Statement subject(m_dataModule, QStringLiteral("INSsubject"));
        for (const int subjectId : expert.subjects) {
            subject.close();
            subject.bind(QStringLiteral("USERID"), userId);
            subject.bind(QStringLiteral("SUBJECTID"), subjectId);
            subject.exec();
        }

        card = writeCard(expert);
        transaction.commit();
        m_lastUserId = userId;
    } catch (...) {
        if (!card.isEmpty())
            QFile::remove(card);
        throw;
    }
    return card;
}

QString ExpertRegistration::writeCard(const Expert &expert)
{
    if (!Helpers::DirectoryCreate(folderName()))
        throw AppError(WriteErrors::folderNotMade(folderName()));
    QByteArray content;
    for (const QString &line : cardLines(expert))
        content += line.toUtf8() + "\r\n";

    // Another person of the same name keeps his card: the new one gets a number.
    const QString folder = AppEnvironment::baseDir() + folderName() + QLatin1Char('/');
    const QString base = cardBaseName(expert);
    for (int n = 1; n < 1000; ++n) {
        const QString path = folder + base + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".txt");
        QFile file(path);
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            throw AppError(WriteErrors::fileNotWritten(path));
        }
        if (file.write(content) != content.size() || !file.flush()) {
            file.close();
            file.remove();
            throw AppError(WriteErrors::fileNotWritten(path));
        }
        return path;
    }
    throw AppError(QStringLiteral("Не удалось подобрать свободное имя файла в папке «%1».").arg(folderName()));
}
