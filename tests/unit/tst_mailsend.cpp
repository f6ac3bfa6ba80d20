/*
 * Sends mail through MailSend to the SMTP test fixture and reads back what it received through
 * TestSmtp. Each recipient address gets a random suffix, so messagesTo returns only mail from the
 * current run. Successful sends are checked for envelope, headers, charset and decoded body.
 * Refused sends must throw AppError with a fixed prefix and a specific reason and deliver nothing.
 * A port with no listener makes send return false and leave the reason in lastError.
 */
#include "TestSmtp.h"
#include "core/AppError.h"
#include "mail/MailSend.h"

#include <QTcpServer>
#include <QTest>
#include <QUuid>

// Mail through a real SMTP server with implicit TLS on loopback.
class MailSendTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void deliversToEveryRecipientWithDecodedTexts();
    void bodyWindows1251CannotCarryGoesAsUtf8();
    void failuresAreErrorsTheUserSees_data();
    void failuresAreErrorsTheUserSees();
    void noServerListeningIsFalseWithAReason();

private:
    static QString uniqueAddress(const char *tag);
};

QString MailSendTest::uniqueAddress(const char *tag)
{
    return QStringLiteral("%1-%2@mailsend.test").arg(QLatin1String(tag), QUuid::createUuid().toString(QUuid::Id128).left(8));
}

void MailSendTest::initTestCase()
{
    // Stops the whole test case at once when the fixture cannot be reached, instead of each
    // function failing on its own.
    QVERIFY2(TestSmtp::available(), "the smtp fixture is not running");
}

void MailSendTest::deliversToEveryRecipientWithDecodedTexts()
{
    const QString first = uniqueAddress("first");
    const QString second = uniqueAddress("second");
    const QString body = QStringLiteral("<P align=\"center\"><B>Ваш пароль:</B></P>\n<p>ЁЖЩ №5</p>");
    MailSend mail(TestSmtp::profile());
    // Both recipients go in one comma-separated string, and a single send has to reach both.
    QVERIFY(mail.send(QStringLiteral("Восстановление пароля"), QStringLiteral("Образовательный центр \"Кевран\""),
                      body, first + QStringLiteral(", ") + second));

    // Only the first address is queried. The single message there must list both recipients, which
    // shows one submission carried both.
    const auto received = TestSmtp::messagesTo(first);
    QCOMPARE(received.size(), 1);
    const TestSmtp::ReceivedMail &m = received.first();
    QCOMPARE(m.recipients, (QStringList{first, second}));
    // The envelope sender and the From header are both the profile's mailbox.
    QCOMPARE(m.mailFrom, TestSmtp::profile().mailbox);
    QCOMPARE(m.fromAddress, TestSmtp::profile().mailbox);
    QCOMPARE(m.fromName, QStringLiteral("Образовательный центр \"Кевран\""));
    QCOMPARE(m.subject, QStringLiteral("Восстановление пароля"));
    QCOMPARE(m.contentType, QStringLiteral("text/html"));
    QCOMPARE(m.charset, QStringLiteral("windows-1251"));
    // The received body has CR LF line endings, so each line feed in the expected text is
    // replaced.
    QCOMPARE(m.body, QString(body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    QVERIFY(!m.date.isEmpty());
    QVERIFY(m.messageId.startsWith(QLatin1Char('<')));
}

void MailSendTest::bodyWindows1251CannotCarryGoesAsUtf8()
{
    const QString to = uniqueAddress("utf8");
    const QString body = QStringLiteral("<b>Пароль: 😀λ</b>");
    // The emoji and the Greek letter are expected to force utf-8, and the body then comes back
    // unchanged.
    QVERIFY(MailSend(TestSmtp::profile()).send(QStringLiteral("Изменение пароля"), QStringLiteral("Кевран"), body, to));
    const auto received = TestSmtp::messagesTo(to);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().charset, QStringLiteral("utf-8"));
    QCOMPARE(received.first().body, body);
}

void MailSendTest::failuresAreErrorsTheUserSees_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("untrusted");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("expected");
    // Each row changes the working profile in at most one way, so the reason in the message can be
    // told apart from the others.
    QTest::newRow("wrong mailbox password") << QStringLiteral("WrongPassword123") << false << uniqueAddress("wrongpw")
                                            << QStringLiteral("не принял имя пользователя или пароль");
    // An empty password keeps the profile's own. The untrusted flag swaps in
    // TestSmtp::untrustedCaFile() as the CA file, so the server certificate fails verification.
    QTest::newRow("certificate nobody trusts") << QString() << true << uniqueAddress("cert")
                                               << QStringLiteral("сертификат почтового сервера не прошёл проверку");
    QTest::newRow("recipient without @") << QString() << false << QStringLiteral("koordinator")
                                         << QStringLiteral("не является адресом электронной почты");
    // The text holds only a separator and blanks, so no address is left after splitting.
    QTest::newRow("no recipient") << QString() << false << QStringLiteral(" , ")
                                  << QStringLiteral("не указан адрес получателя");
}

void MailSendTest::failuresAreErrorsTheUserSees()
{
    QFETCH(QString, password);
    QFETCH(bool, untrusted);
    QFETCH(QString, recipient);
    QFETCH(QString, expected);
    MailProfile profile = TestSmtp::profile();
    if (!password.isEmpty())
        profile.password = password;
    if (untrusted)
        profile.caFile = TestSmtp::untrustedCaFile();
    // These failures are thrown. The missing server below is reported by a false return instead.
    try {
        MailSend(profile).send(QStringLiteral("Тема"), QStringLiteral("Кевран"), QStringLiteral("<b>x</b>"), recipient);
        // Reaching this line means send returned without throwing, and that fails the row.
        QFAIL("no error");
    } catch (const AppError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Ошибка отправки почты: ")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
    }
    // No row delivers anything, recipient errors included.
    QCOMPARE(TestSmtp::messagesTo(recipient).size(), 0);
}

void MailSendTest::noServerListeningIsFalseWithAReason()
{
    // Listening on port 0 picks a free port. Closing the server right away leaves a port with no
    // listener, so the connection is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    MailProfile profile = TestSmtp::profile();
    profile.port = port;
    MailSend mail(profile);
    QVERIFY(!mail.send(QStringLiteral("Тема"), QStringLiteral("Кевран"), QStringLiteral("x"), uniqueAddress("down")));
    // lastError begins with a fixed prefix followed by the host and the port.
    QVERIFY2(mail.lastError().startsWith(QStringLiteral("Нет соединения с почтовым сервером 127.0.0.1:")), qPrintable(mail.lastError()));
}

QTEST_GUILESS_MAIN(MailSendTest)
#include "tst_mailsend.moc"
