#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One HTML message as it goes over SMTP: the headers (Cyrillic ones encoded as RFC 2047 words),
// and the body in windows-1251 when every character fits, otherwise in UTF-8, so that the text
// the recipient reads is always the text that was given.
class MailMessage
{
public:
    QString subject;
    QString senderName;
    QString senderAddress;
    QString body;
    QStringList recipients;

    // "a@b.ru, c@d.ru" (also "Name <a@b.ru>"): the bare addresses, blanks and empty items dropped.
    static QStringList parseAddressList(const QString &AdressTo);
    // A header value: as it is when printable ASCII, else RFC 2047 UTF-8 words folded into lines.
    static QByteArray encodeHeader(const QString &text);
    // The text in windows-1251; empty and ok = false when a character has no place there.
    static QByteArray toWindows1251(const QString &text, bool *ok);

    // "windows-1251" or "utf-8": what the body will be sent in.
    QByteArray bodyCharset() const;
    // The whole message with CRLF line ends, dated `date`, with a fresh Message-ID.
    QByteArray toBytes(const QDateTime &date = QDateTime::currentDateTime()) const;
};
