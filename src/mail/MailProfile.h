#pragma once

#include <QString>

// The outgoing mail account: where MailSend connects, how it logs in and which certificate
// authorities it trusts. The program uses the one built in; tests point it at their own server.
struct MailProfile
{
    QString server;      // host name or address; the connection is smtps:// (implicit TLS)
    int port = 465;
    QString mailbox;     // login and sender address
    QString password;
    QString displayName; // the sender name the account commands write
    QString caFile;      // empty: the system's certificate authorities

    // The profile this build was configured with (CMake cache variables KEVRAN_MAIL_*).
    static MailProfile builtIn();
    // The profile MailSend uses unless given another: the built-in one, or the one a test set.
    static MailProfile current();
    static void setCurrent(const MailProfile &profile);
    static void resetCurrent();
};
