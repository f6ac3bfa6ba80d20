#pragma once

#include "mail/MailProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The SMTP server the "smtp" test fixture started on loopback (implicit TLS, a certificate
// made for the run). Received messages are read back as the server's own parser decoded them.
namespace TestSmtp {

struct ReceivedMail
{
    QString mailFrom;
    QStringList recipients; // the envelope's
    QString fromName;
    QString fromAddress;
    QString to;
    QString subject;
    QString date;
    QString messageId;
    QString contentType;
    QString charset;
    QString body;
    QByteArray raw;
};

bool available();
// The mail profile pointed at the test server, trusting its certificate.
MailProfile profile();
// A certificate authority that did not sign the server's certificate.
QString untrustedCaFile();
// Every message received so far with this address among its envelope recipients, oldest first.
QList<ReceivedMail> messagesTo(const QString &address);

}
