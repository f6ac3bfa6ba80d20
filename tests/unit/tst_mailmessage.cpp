/*
 * Checks how MailMessage turns a subject, a sender, recipients and a body into message bytes.
 * Header text is encoded and then decoded back by a local helper that joins the base64 payloads of
 * the UTF-8 encoded words. Address lists are split out of free text. The body charset must be
 * windows-1251 when the body fits it and utf-8 otherwise, and the bytes after the header block
 * must be the base64 of that encoding. A full message is checked for its date line, message id,
 * recipient line and line lengths.
 */
#include "mail/MailMessage.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

// Building the message text: header words, address lists, the body's charset.
class MailMessageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerWordsDecodeToTheText_data();
    void headerWordsDecodeToTheText();
    void addressList_data();
    void addressList();
    void bodyCharsetFollowsWhatWindows1251Carries_data();
    void bodyCharsetFollowsWhatWindows1251Carries();
    void messageHasDateIdAndShortLines();

private:
    // Rebuilds the text of an encoded header for comparison. Text between the encoded words is
    // ignored.
    static QString decodeWords(const QByteArray &header);
};

QString MailMessageTest::decodeWords(const QByteArray &header)
{
    // Matches UTF-8 base64 encoded words only, and captures the payload without the surrounding
    // markers.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray utf8;
    auto it = word.globalMatch(QString::fromLatin1(header));
    // A header with no encoded word was left as plain ASCII and is returned unchanged.
    if (!it.hasNext())
        return QString::fromLatin1(header);
    while (it.hasNext())
        utf8 += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(utf8);
}

void MailMessageTest::headerWordsDecodeToTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii stays plain") << QStringLiteral("Password");
    QTest::newRow("cyrillic subject") << QStringLiteral("Восстановление пароля");
    QTest::newRow("display name with quotes") << QStringLiteral("Образовательный центр \"Кевран\"");
    // Eighty Cyrillic letters cannot fit on one 78-byte line, so the encoder has to fold them into
    // several words.
    QTest::newRow("long, several words") << QString(80, QChar(0x0416));
    // Emoji are surrogate pairs in a QString. Splitting a pair between two words would break the
    // round trip.
    QTest::newRow("emoji not cut in half") << QStringLiteral("Ж😀😀😀😀😀😀😀😀😀😀😀😀😀😀ЖЖ");
}

void MailMessageTest::headerWordsDecodeToTheText()
{
    QFETCH(QString, text);
    const QByteArray header = MailMessage::encodeHeader(text);
    // Each folded line, split at line feeds, stays within 78 bytes, and the failing line is
    // printed.
    for (const QByteArray &line : header.split('\n'))
        QVERIFY2(line.size() <= 78, line.constData());
    // Every header byte must be 7-bit.
    for (const char c : header)
        QVERIFY(uchar(c) < 0x80);
    QCOMPARE(decodeWords(header), text);
}

void MailMessageTest::addressList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("one") << QStringLiteral("a@b.ru") << QStringList{QStringLiteral("a@b.ru")};
    QTest::newRow("comma separated with blanks") << QStringLiteral(" a@b.ru , c@d.ru,e@f.ru ")
                                                 << QStringList{QStringLiteral("a@b.ru"), QStringLiteral("c@d.ru"), QStringLiteral("e@f.ru")};
    // Only the address inside the angle brackets is kept, and the display name is dropped.
    QTest::newRow("named address") << QStringLiteral("Иван <i@b.ru>") << QStringList{QStringLiteral("i@b.ru")};
    QTest::newRow("empty items dropped") << QStringLiteral(",a@b.ru,,") << QStringList{QStringLiteral("a@b.ru")};
    QTest::newRow("nothing") << QStringLiteral("  ") << QStringList{};
}

void MailMessageTest::addressList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, addresses);
    QCOMPARE(MailMessage::parseAddressList(text), addresses);
}

void MailMessageTest::bodyCharsetFollowsWhatWindows1251Carries_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("charset");
    // ё, Ё and № are expected to fit windows-1251, so this body keeps that charset.
    QTest::newRow("cyrillic and latin") << QStringLiteral("<b>Ваш пароль: ABCDEFGH ёЁ №</b>") << QByteArray("windows-1251");
    QTest::newRow("emoji") << QStringLiteral("Пароль 😀") << QByteArray("utf-8");
    // A Greek letter alongside Cyrillic pushes the whole body to utf-8.
    QTest::newRow("greek letter") << QStringLiteral("пароль λ") << QByteArray("utf-8");
}

void MailMessageTest::bodyCharsetFollowsWhatWindows1251Carries()
{
    QFETCH(QString, body);
    QFETCH(QByteArray, charset);
    MailMessage message;
    message.body = body;
    QCOMPARE(message.bodyCharset(), charset);
    const QByteArray bytes = message.toBytes();
    QVERIFY(bytes.contains("Content-Type: text/html; charset=" + charset + "\r\n"));
    // The body begins after the first empty line that ends the headers, and the +4 skips the CR LF
    // CR LF.
    const QByteArray encoded = bytes.mid(bytes.indexOf("\r\n\r\n") + 4);
    // fromBase64 in its default mode ignores characters outside the alphabet, so the wrapped body
    // decodes with its CR LF breaks in place.
    const QByteArray raw = QByteArray::fromBase64(encoded);
    bool fits = false;
    const QByteArray cp1251 = MailMessage::toWindows1251(body, &fits);
    // The same fit test decides which bytes are expected, so the result must agree with
    // bodyCharset above.
    QCOMPARE(raw, fits ? cp1251 : body.toUtf8());
}

void MailMessageTest::messageHasDateIdAndShortLines()
{
    MailMessage message;
    message.subject = QStringLiteral("Изменение пароля");
    message.senderName = QStringLiteral("Образовательный центр \"Кевран\"");
    message.senderAddress = QStringLiteral("olimp@kevran.example");
    message.recipients = {QStringLiteral("a@b.ru"), QStringLiteral("c@d.ru")};
    message.body = QString(3000, QChar(0x0416));
    // A fixed UTC time makes the Date header exact to compare.
    const QByteArray bytes = message.toBytes(QDateTime(QDate(2026, 10, 5), QTime(9, 30), Qt::UTC));
    QVERIFY(bytes.startsWith("Date: Mon, 05 Oct 2026 09:30:00 +0000\r\n"));
    // After Message-ID come 36 hex digits and dashes and then the domain of the sender address.
    QVERIFY(QRegularExpression(QStringLiteral("\r\nMessage-ID: <[0-9a-f-]{36}@kevran\\.example>\r\n")).match(QString::fromLatin1(bytes)).hasMatch());
    QVERIFY(bytes.contains("\r\nTo: a@b.ru, c@d.ru\r\n"));
    // The sender name is an encoded word, so the From line ends with ?= followed by the bracketed
    // address.
    QVERIFY(bytes.contains("?= <olimp@kevran.example>\r\n"));
    // A 3000-letter body has to be wrapped to keep each line within 998 bytes.
    for (const QByteArray &line : bytes.split('\n'))
        QVERIFY(line.size() <= 998);
}

QTEST_GUILESS_MAIN(MailMessageTest)
#include "tst_mailmessage.moc"
