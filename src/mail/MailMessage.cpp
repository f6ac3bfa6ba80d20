/*
 * Builds the bytes of one mail message. Header values stay as they are when printable ASCII and
 * otherwise become UTF-8 encoded words. The body goes in windows-1251 when toWindows1251 maps
 * every character, else in UTF-8, and is always sent as base64. bodyCharset and toBytes reach the
 * same charset for one body, because rewriting line ends only touches ASCII characters.
 */
#include "MailMessage.h"

#include "text/CodePages.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Only space through tilde count, so a tab or line break makes text non-ASCII here; an empty text
// counts as ASCII.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

const QHash<char16_t, char> &cp1251Table()
{
    // Built once, on first use, by decoding each byte from 0x80 upward on its own and keeping
    // those that yield exactly one real character, which gives the reverse lookup from character
    // to byte.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString decoded = CodePages::decode(QByteArrayView(&byte, 1), 1251);
            if (decoded.size() == 1 && decoded.at(0) != QChar(QChar::ReplacementCharacter))
                map.insert(decoded.at(0).unicode(), byte);
        }
        return map;
    }();
    return table;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Lines of 76 characters, each ended by CRLF: 100 bytes give 136 base64 characters, so one
    // line of 76 and one of 60.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray mailbox(const QString &name, const QString &address)
{
    QByteArray phrase;
    // An ASCII name is quoted with backslashes escaped before quotes, so the added backslashes are
    // not doubled again; an empty name gives an empty pair of quotes before the address.
    if (isPlainAscii(name)) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        phrase = '"' + quoted.toLatin1() + '"';
    } else {
        phrase = MailMessage::encodeHeader(name);
    }
    return phrase + " <" + address.toLatin1() + '>';
}

} // namespace

QStringList MailMessage::parseAddressList(const QString &AdressTo)
{
    QStringList addresses;
    static const QRegularExpression angle(QStringLiteral("<([^<>]*)>"));
    for (const QString &item : AdressTo.split(QLatin1Char(','))) {
        QString address = item.trimmed();
        const QRegularExpressionMatch match = angle.match(address);
        if (match.hasMatch())
            address = match.captured(1).trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

QByteArray MailMessage::encodeHeader(const QString &text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // Words of at most 45 bytes of UTF-8 stay within the 75 characters an encoded word may have,
    // and are cut between characters, never inside one.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate is taken with the unit after it, so a character outside the BMP never
        // splits across words. 22 Cyrillic letters make 44 bytes, and the 23rd would make 46, so
        // it starts a new word.
        qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return out;
}

QByteArray MailMessage::toWindows1251(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Characters below 0x80 are copied as bytes; one character absent from the table fails the
        // whole text, and toBytes then sends all of it in UTF-8.
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        const auto it = cp1251Table().constFind(c.unicode());
        if (it == cp1251Table().cend()) {
            *ok = false;
            return {};
        }
        out += *it;
    }
    *ok = true;
    return out;
}

QByteArray MailMessage::bodyCharset() const
{
    bool ok = false;
    toWindows1251(body, &ok);
    return ok ? QByteArrayLiteral("windows-1251") : QByteArrayLiteral("utf-8");
}

QByteArray MailMessage::toBytes(const QDateTime &date) const
{
    QString text = body;
    // a CRLF b LF c first becomes a LF b LF c, then a CRLF b CRLF c; without the first step an
    // existing CRLF would turn into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    bool fits = false;
    QByteArray bodyBytes = toWindows1251(text, &fits);
    if (!fits)
        bodyBytes = text.toUtf8();

    const QString domain = senderAddress.section(QLatin1Char('@'), 1).isEmpty()
        ? QStringLiteral("localhost") : senderAddress.section(QLatin1Char('@'), 1);
    // The C locale keeps day and month names in English whatever the system locale is, and
    // converting to UTC first is what makes the fixed +0000 true.
    const QByteArray dateText = QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000";

    QByteArray out;
    out += "Date: " + dateText + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain.toLatin1() + ">\r\n";
    out += "From: " + mailbox(senderName, senderAddress) + "\r\n";
    out += "To: " + recipients.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    out += "Subject: " + encodeHeader(subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/html; charset=" + (fits ? QByteArrayLiteral("windows-1251") : QByteArrayLiteral("utf-8")) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    out += base64Lines(bodyBytes);
    return out;
}
