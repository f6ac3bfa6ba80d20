#pragma once

#include "MailProfile.h"

#include <QString>

// Sends one HTML message through the centre's mailbox: smtps:// (implicit TLS, TLS 1.2 or
// newer, the server's certificate and name checked), user name and password login.
class MailSend
{
public:
    explicit MailSend(const MailProfile &profile = MailProfile::current());

    // True when the server took the message; false when no connection could be made at all
    // (lastError() says why). Every other failure (TLS, certificate, login, a refused
    // recipient) raises AppError with a Russian text and the mail client's own.
    bool send(const QString &subject, const QString &subjectName, const QString &body, const QString &AdressTo);

    const QString &lastError() const { return m_lastError; }
    const MailProfile &profile() const { return m_profile; }

private:
    MailProfile m_profile;
    QString m_lastError;
};
