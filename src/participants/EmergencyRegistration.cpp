#include "EmergencyRegistration.h"

#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/Helpers.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "export/WriteErrors.h"

#include <QDir>
#include <QFile>

namespace {

// File names stay well under the 255 bytes most file systems allow.
constexpr int maxNameBytes = 180;

QString rightAligned(const QString &label, int width)
{
    return label.rightJustified(width, QLatin1Char(' '));
}

} // namespace

EmergencyRegistration::EmergencyRegistration(TDataSC &dataModule) : m_dataModule(dataModule) {}

EmergencyRegistration::Field EmergencyRegistration::firstMissing(const Pupil &pupil)
{
    const std::pair<const QString *, Field> order[] = {
        {&pupil.surname, Field::Surname}, {&pupil.name, Field::Name}, {&pupil.patronymic, Field::Patronymic},
        {&pupil.email, Field::Email}, {&pupil.password, Field::Password}};
    for (const auto &[text, field] : order) {
        if (text->trimmed().isEmpty())
            return field;
    }
    return Field::None;
}

QString EmergencyRegistration::missingMessage(Field field)
{
    switch (field) {
    case Field::Surname: return QStringLiteral("Не введена фамилия");
    case Field::Name: return QStringLiteral("Не введено имя");
    case Field::Patronymic: return QStringLiteral("Не введено отчество");
    case Field::Email: return QStringLiteral("Не введен логин (E-Mail)");
    case Field::Password: return QStringLiteral("Не введен пароль");
    case Field::None: break;
    }
    return {};
}

bool EmergencyRegistration::loginExists(const QString &login)
{
    Statement existsMail(m_dataModule, QStringLiteral("ExistsMail"));
    existsMail.bind(QStringLiteral("LOGIN"), login);
    existsMail.open();
    const bool taken = existsMail.intValue(QStringLiteral("em")) > 0;
    existsMail.close();
    return taken;
}

QDate EmergencyRegistration::estimatedBirthday(const QDate &today, int classStudy)
{
    return today.addMonths(-(classStudy + 6) * 12);
}

QString EmergencyRegistration::sheetBaseName(const Pupil &pupil)
{
    return Helpers::safeFileName(pupil.surname + QLatin1Char(' ') + pupil.name + QLatin1Char(' ') + pupil.patronymic,
                                 maxNameBytes);
}

QString EmergencyRegistration::registerPupil(const Pupil &pupil)
{
    const QString email = pupil.email.trimmed();
    Transaction transaction(m_dataModule);
    QString sheet;
    try {
        // Checked again inside the transaction: another client may have taken it meanwhile.
        if (loginExists(email))
            throw AppError(QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));

        Statement area(m_dataModule, QStringLiteral("GETareaUser"));
        area.bind(QStringLiteral("USERID"), m_dataModule.userID);
        area.open();
        const QVariant areaID = area.value(QStringLiteral("areaID"));
        area.close();

        Statement user(m_dataModule, QStringLiteral("INSuser4"));
        user.bind(QStringLiteral("SURNAME"), Helpers::my_ucfirst(pupil.surname));
        user.bind(QStringLiteral("NAME"), Helpers::my_ucfirst(pupil.name));
        user.bind(QStringLiteral("PATRONYMIC"), Helpers::my_ucfirst(pupil.patronymic));
        user.bind(QStringLiteral("PHONE"), pupil.phone);
        user.bind(QStringLiteral("EMAIL"), email);
        user.bind(QStringLiteral("PASSWORDHASH"), TBCrypt::HashPassword(pupil.password.trimmed()));
        user.bind(QStringLiteral("AREAID"), areaID);
        user.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
        user.exec();
        const int userId = user.query().lastInsertId().toInt();
        if (userId <= 0)
            throw AppError(QStringLiteral("Сервер не сообщил номер новой учетной записи."));

        Statement add(m_dataModule, QStringLiteral("INSuser4add"));
        add.bind(QStringLiteral("CLASSSTUDY"), pupil.classStudy);
        add.bind(QStringLiteral("BIRTHDAY"), estimatedBirthday(AppEnvironment::today(), pupil.classStudy));
        add.bind(QStringLiteral("USERSID"), userId);
        add.exec();

        sheet = writeSheet(pupil);
        transaction.commit();
        m_lastUserId = userId;
    } catch (...) {
        // The transaction rolls back as it goes out of scope.
        if (!sheet.isEmpty())
            QFile::remove(sheet);
        throw;
    }
    return sheet;
}

QString EmergencyRegistration::writeSheet(const Pupil &pupil)
{
    if (!Helpers::DirectoryCreate(folderName()))
        throw AppError(WriteErrors::folderNotMade(folderName()));

    Statement school(m_dataModule, QStringLiteral("GETnameSchool"));
    school.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
    school.open();
    const QString schoolName = school.textValue(QStringLiteral("name"));
    school.close();

    const QStringList lines = {
        rightAligned(QStringLiteral("Дата экстренной регистрации: "), 29)
            + AppEnvironment::today().toString(QStringLiteral("dd.MM.yyyy")),
        rightAligned(QStringLiteral("Фамилия: "), 29) + Helpers::my_ucfirst(pupil.surname),
        rightAligned(QStringLiteral("Имя: "), 29) + Helpers::my_ucfirst(pupil.name),
        rightAligned(QStringLiteral("Отчество: "), 29) + Helpers::my_ucfirst(pupil.patronymic),
        rightAligned(QStringLiteral("Класс обучения: "), 29) + QString::number(pupil.classStudy),
        rightAligned(QStringLiteral("Образовательная организация: "), 29) + schoolName,
        QString(96, QLatin1Char('_')),
        rightAligned(QStringLiteral("Логин (E-Mail): "), 16) + pupil.email.trimmed(),
        rightAligned(QStringLiteral("Пароль: "), 16) + pupil.password.trimmed(),
    };
    // The login and password as stored (trimmed), so that the sheet opens the account.
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + "\r\n";

    // Another pupil of the same name keeps his sheet: the new one gets a number.
    const QString folder = AppEnvironment::baseDir() + folderName() + QLatin1Char('/');
    const QString base = sheetBaseName(pupil);
    for (int n = 1; n < 1000; ++n) {
        const QString path = folder + base + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n))
                             + QStringLiteral(".txt");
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
