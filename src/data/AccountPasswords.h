#pragma once

#include "mail/MailProfile.h"

#include <QString>

class TDataSC;

// Setting a password and mailing it: the signed-in coordinator's own change, and the reset of
// a forgotten password by login. The windows show the outcome; errors (database, mail) are
// raised as AppError.
class AccountPasswords
{
public:
    enum class Change { EmptyPassword, Mailed, NotMailed };
    enum class Reset { EmptyLogin, NotAnEmail, UnknownLogin, Mailed, NotMailed };

    // The typed password, trimmed, becomes the coordinator's password and is mailed to his
    // login. It is stored even when the mail fails: he typed it, so he knows it.
    static Change changePassword(TDataSC &dataModule, const QString &typedPassword,
                                 const MailProfile &profile = MailProfile::current());

    // A generated password for the account with that login (trimmed). It is committed only
    // once the mail with it was handed over, so a failed mail leaves the old one working.
    // `mailedTo` receives the address the mail went to.
    static Reset resetPassword(TDataSC &dataModule, const QString &typedLogin, QString *mailedTo = nullptr,
                               const MailProfile &profile = MailProfile::current());

    // On a coordinator's own account the server makes the reset password and queues both mails;
    // the centre's mail sender hands them over. The program waits this long for the sender to
    // say so, then reports the mail as not sent (after a reset the old password stays in force;
    // a typed new password is in force either way).
    static void setMailWaitSeconds(int seconds);
    static int mailWaitSeconds();

    static QString changeBody(const QString &password);
    static QString resetBody(const QString &password);
};
