#include "AccountRegistration.h"

#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "core/FreeFileName.h"
#include "core/OutputFiles.h"
#include "core/PrivateFiles.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "export/WriteErrors.h"
#include "text/NameCase.h"

#include <QFile>

namespace {

// File names stay well under the 255 bytes most file systems allow.
constexpr int maxNameBytes = 180;

// Numbers a card may take before the folder counts as full.
constexpr int maxCards = 999;

}

AccountRegistration::AccountRegistration(TDataSC &dataModule) : m_dataModule(dataModule) {}

AccountRegistration::Field AccountRegistration::firstMissing(const Person &person)
{
    const std::pair<const QString *, Field> order[] = {
        {&person.surname, Field::Surname}, {&person.name, Field::Name}, {&person.patronymic, Field::Patronymic},
        {&person.email, Field::Email}, {&person.password, Field::Password}};
    for (const auto &[text, field] : order) {
        if (text->trimmed().isEmpty())
            return field;
    }
    return Field::None;
}

QString AccountRegistration::missingMessage(Field field)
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

QString AccountRegistration::loginTakenMessage()
{
    return QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.");
}

bool AccountRegistration::loginExists(const QString &login)
{
    Statement existsMail(m_dataModule, QStringLiteral("ExistsMail"));
    existsMail.bind(QStringLiteral("LOGIN"), login);
    existsMail.open();
    const bool taken = existsMail.intValue(QStringLiteral("em")) > 0;
    existsMail.close();
    return taken;
}

QString AccountRegistration::cardBaseName(const Person &person)
{
    return OutputFiles::safeFileName(person.surname + QLatin1Char(' ') + person.name + QLatin1Char(' ') + person.patronymic,
                                 maxNameBytes);
}

QString AccountRegistration::registerAccount(const Person &person, const AccountRow &account,
                                             const std::function<void(int)> &addRows,
                                             const std::function<QStringList()> &cardLines)
{
    const QString email = person.email.trimmed();
    QString card;
    const auto dropCard = [&card] {
        if (!card.isEmpty())
            QFile::remove(card);
        card.clear();
    };
    int userId = 0;
    try {
        // Two coordinators registering the same login at the same moment: the login's unique key
        // lets only one of them in (on a cluster too, where the key is what certification
        // compares). On a server that lacks the key, the account is inserted first and the login
        // counted afterwards with a locking read, so a second registration waits for the first
        // (or collides with it, and runs again) and then counts two.
        Transaction::run(m_dataModule, [&] {
            dropCard(); // a change run again writes its card again
            Statement area(m_dataModule, QStringLiteral("GETareaUser"));
            area.bind(QStringLiteral("USERID"), m_dataModule.userID);
            area.open();
            const QVariant areaID = area.value(QStringLiteral("areaID"));
            area.close();

            Statement user(m_dataModule, account.statement);
            user.bind(QStringLiteral("SURNAME"), NameCase::my_ucfirst(person.surname));
            user.bind(QStringLiteral("NAME"), NameCase::my_ucfirst(person.name));
            user.bind(QStringLiteral("PATRONYMIC"), NameCase::my_ucfirst(person.patronymic));
            user.bind(QStringLiteral("PHONE"), person.phone);
            user.bind(QStringLiteral("EMAIL"), email);
            user.bind(account.passwordParameter, TBCrypt::HashPassword(person.password.trimmed()));
            user.bind(QStringLiteral("AREAID"), areaID);
            user.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
            for (const auto &[parameter, value] : account.more)
                user.bind(parameter, value);
            try {
                user.exec();
            } catch (const AppError &) {
                // 1062: the login's unique key, taken by another coordinator's registration.
                if (m_dataModule.lastErrorCode() == QLatin1String("1062"))
                    throw AppError(loginTakenMessage());
                throw;
            }
            userId = user.query().lastInsertId().toInt();
            if (userId <= 0)
                throw AppError(QStringLiteral("Сервер не сообщил номер новой учетной записи."));
            Statement existsMail(m_dataModule, QStringLiteral("ExistsMailLock"));
            existsMail.bind(QStringLiteral("LOGIN"), email);
            existsMail.open();
            const bool taken = existsMail.intValue(QStringLiteral("em")) > 1; // the new account counts too
            existsMail.close();
            if (taken)
                throw AppError(loginTakenMessage());

            addRows(userId);
            card = writeCard(cardBaseName(person), cardLines());
        });
        m_lastUserId = userId;
    } catch (const CommitOutcomeUnknown &e) {
        // The account may exist or not; a card is left only for an account known to be made.
        // If it was made, a new password is set for it as for any pupil.
        dropCard();
        throw CommitOutcomeUnknown(e.message() + QStringLiteral("\nЛист регистрации не сохранён: если учётная запись "
                                                                "создана, задайте участнику новый пароль."));
    } catch (...) {
        dropCard();
        throw;
    }
    return card;
}

QString AccountRegistration::writeCard(const QString &baseName, const QStringList &lines)
{
    if (!OutputFiles::DirectoryCreate(folderName()))
        throw AppError(WriteErrors::folderNotMade(folderName()));
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + "\r\n";

    // Another person of the same name keeps his card: the new one gets a number.
    const QString folder = AppEnvironment::baseDir() + folderName() + QLatin1Char('/');
    const auto pathOfNumber = [&](int n) {
        return folder + baseName + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".txt");
    };
    for (int attempt = 0; attempt < maxCards; ++attempt) {
        const QString path = FreeFileName::first(pathOfNumber, 1);
        if (path == pathOfNumber(maxCards + 1))
            break;
        QFile file(path);
        if (!PrivateFiles::openNew(file)) {
            if (file.exists())
                continue; // taken meanwhile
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
