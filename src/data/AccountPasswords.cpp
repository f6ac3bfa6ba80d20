#include "AccountPasswords.h"

#include "AUnitDataSC.h"
#include "Statement.h"
#include "Transaction.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "crypto/RandomPassword.h"
#include "mail/MailSend.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const QString footer = QStringLiteral(
    "<p align=\"center\"><Font color=\"blue\">Это письмо создано автоматически. Не отвечайте на него.</font></p>"
    "<p align=\"center\"><Font color=\"blue\">Если это письмо адресовано не Вам, удалите его.</font></p>");

void storePassword(TDataSC &dataModule, const QVariant &id, const QString &password)
{
    Statement newPassword(dataModule, QStringLiteral("newPassword"));
    newPassword.bind(QStringLiteral("ID"), id);
    newPassword.bind(QStringLiteral("NEWPASSWORD"), TBCrypt::HashPassword(password));
    newPassword.exec();
}

// A coordinator's own database account (the views database of his school) rather than the
// shared account on the tables.
bool personalAccounts(TDataSC &dataModule)
{
    return dataModule.database().databaseName().endsWith(QLatin1String("_school"));
}

int mailWait = 30;

// Whether the centre's mail sender says it handed the queued mail over, within mailWait seconds.
bool waitForMail(TDataSC &dataModule, int outboxId)
{
    if (outboxId <= 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        Statement state(dataModule, QStringLiteral("outboxState"));
        state.bind(QStringLiteral("ID"), outboxId);
        state.open();
        const QString now = state.textValue(QStringLiteral("state"));
        state.close();
        if (now == QLatin1String("sent"))
            return true;
        if (now != QLatin1String("queued") || waited.elapsed() >= qint64(mailWait) * 1000)
            return false;
        QThread::msleep(250);
    }
}

} // namespace

void AccountPasswords::setMailWaitSeconds(int seconds)
{
    mailWait = seconds;
}

int AccountPasswords::mailWaitSeconds()
{
    return mailWait;
}

QString AccountPasswords::changeBody(const QString &password)
{
    // The password is typed text: escaped, so that the mail shows exactly what was stored.
    return QStringLiteral("<P align=\"center\"><B>Ваш новый пароль:</B></P><P align=\"center\"><B><font size=\"+2\">")
        + password.toHtmlEscaped() + QStringLiteral("</font></B></P>") + footer;
}

QString AccountPasswords::resetBody(const QString &password)
{
    return QStringLiteral("<P align=\"center\"><B>Ваш пароль:</B></P><P align=\"center\"><B><font size=\"+2\">")
        + password.toHtmlEscaped() + QStringLiteral("</font></B></P>") + footer;
}

AccountPasswords::Change AccountPasswords::changePassword(TDataSC &dataModule, const QString &typedPassword,
                                                          const MailProfile &profile)
{
    const QString password = typedPassword.trimmed();
    if (password.isEmpty())
        return Change::EmptyPassword;
    if (personalAccounts(dataModule)) {
        // The server changes the password of the account he signs in with, stores the hash and
        // queues the mail for the centre's mail sender: the program holds no mailbox password.
        Statement change(dataModule, QStringLiteral("changeOwnPassword"));
        change.bind(QStringLiteral("PASSWORD"), password);
        change.bind(QStringLiteral("HASH"), TBCrypt::HashPassword(password));
        change.exec();
        // A CALL leaves a result of its own on the connection; done with before the next.
        change.close();
        Statement queued(dataModule, QStringLiteral("ownPasswordMail"));
        queued.open();
        const int outboxId = queued.intValue(QStringLiteral("outboxID"));
        queued.close();
        return waitForMail(dataModule, outboxId) ? Change::Mailed : Change::NotMailed;
    }
    storePassword(dataModule, dataModule.userID, password);
    MailSend mail(profile);
    try {
        return mail.send(QStringLiteral("Изменение пароля"), profile.displayName, changeBody(password), dataModule.LoginUser)
            ? Change::Mailed : Change::NotMailed;
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("Новый пароль сохранён, но письмо с ним не отправлено.\n\r") + error.message());
    }
}

AccountPasswords::Reset AccountPasswords::resetPassword(TDataSC &dataModule, const QString &typedLogin, QString *mailedTo,
                                                        const MailProfile &profile)
{
    const QString login = typedLogin.trimmed();
    if (login.isEmpty())
        return Reset::EmptyLogin;
    if (!login.contains(QLatin1Char('@')) || !login.contains(QLatin1Char('.')))
        return Reset::NotAnEmail;

    if (personalAccounts(dataModule)) {
        // The server makes the new password and queues it for the centre's mail sender; it comes
        // into force only when the sender has handed the mail over. Nothing here knows it.
        Statement request(dataModule, QStringLiteral("requestPasswordReset"));
        request.bind(QStringLiteral("LOGIN"), login);
        request.open();
        const int outboxId = request.intValue(QStringLiteral("outboxID"));
        request.close();
        if (outboxId <= 0)
            return Reset::UnknownLogin;
        if (mailedTo)
            *mailedTo = login;
        return waitForMail(dataModule, outboxId) ? Reset::Mailed : Reset::NotMailed;
    }

    Statement forgot(dataModule, QStringLiteral("ForgotPassword"));
    forgot.bind(QStringLiteral("LOGINS"), login);
    forgot.open();
    if (forgot.intValue(QStringLiteral("em")) <= 0)
        return Reset::UnknownLogin;
    const QVariant id = forgot.value(QStringLiteral("id"));
    forgot.close();

    const QString password = RandomPassword::generatePassword(7);
    // The new password is kept only when its mail went out; leaving without commit() rolls back.
    Transaction transaction(dataModule);
    storePassword(dataModule, id, password);
    if (mailedTo)
        *mailedTo = login;
    if (!MailSend(profile).send(QStringLiteral("Восстановление пароля"), profile.displayName, resetBody(password), login))
        return Reset::NotMailed;
    try {
        transaction.commit();
    } catch (const AppError &error) {
        throw AppError(Transaction::withOutcome(
            QStringLiteral("Письмо с новым паролем отправлено, но пароль в БД не сохранён. Старый пароль продолжает действовать; повторите восстановление."),
            error));
    }
    return Reset::Mailed;
}
