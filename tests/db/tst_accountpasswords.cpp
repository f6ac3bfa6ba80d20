/*
 * Checks against a real database and a shared SMTP test server that changing a password stores a
 * bcrypt hash of the trimmed text and mails it HTML-escaped, and that a password reset mails a
 * generated password. It also checks that every refusal or failed mail leaves the stored hash as
 * it was. initTestCase connects once and hashes the demo password once, and init puts that hash
 * back on the test accounts before each test. Each test then calls AccountPasswords and compares
 * hashOf with the password that mailedPassword reads back from the last message.
 */
#include "TestServer.h"
#include "TestSmtp.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/AccountPasswords.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>

// Changing and resetting passwords against the real database and a real SMTP server: what is
// stored, what is mailed, and that nobody is left with a password nobody knows.
class AccountPasswordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void changeStoresAndMailsTheTrimmedPassword();
    void changeWithOnlyBlanksStoresNothing();
    void changeWithServerDownKeepsTheTypedPassword();
    void changeMailErrorSaysThePasswordIsStored();
    void resetRefusesBeforeTheMail_data();
    void resetRefusesBeforeTheMail();
    void resetMailsTheStoredPasswordToTheTrimmedLogin();
    void resetThatCouldNotMailKeepsTheOldPassword_data();
    void resetThatCouldNotMailKeepsTheOldPassword();
    void resetOfSharedLoginChangesOneAccount();

private:
    QString hashOf(int id);
    void sql(const QString &text);
    static MailProfile downProfile();
    static QString mailedPassword(const QString &body);

    // Data module shared by every test; init sets its userID and LoginUser, and the change tests
    // read account 101's hash and mails to LoginUser afterwards.
    std::unique_ptr<TDataSC> m_dm;
    QString m_demoHash; // "Demo2026!"
};

static const QString demoPassword = QStringLiteral("Demo2026!");

void AccountPasswordsTest::initTestCase()
{
    QVERIFY(TestSmtp::available());
    TestServer::createDatabase(QStringLiteral("olimp_accountpasswords"));
    m_dm = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_accountpasswords")));
    QVERIFY(m_dm->changeNET(NetInternet));
    // Hashed once and reused, because a bcrypt hash is salted: hashing again would give a
    // different string, and the QCOMPARE checks against m_demoHash that prove "unchanged" would
    // fail.
    m_demoHash = TBCrypt::HashPassword(demoPassword);
}

void AccountPasswordsTest::init()
{
    // Addresses of this test only, as the mail server is shared with other tests.
    sql(QStringLiteral("UPDATE tav_users SET email='change@passwords.test', password='%1' WHERE id=101").arg(m_demoHash));
    sql(QStringLiteral("UPDATE tav_users SET email='reset@passwords.test', password='%1' WHERE id=102").arg(m_demoHash));
    // Only the passwords of 111 and 112 are reset here; their addresses are changed and put back
    // inside resetOfSharedLoginChangesOneAccount.
    sql(QStringLiteral("UPDATE tav_users SET password='%1' WHERE id IN (111, 112)").arg(m_demoHash));
    // changePassword is expected to act on this user: the tests read account 101's hash and count
    // mails sent to LoginUser.
    m_dm->userID = 101;
    m_dm->LoginUser = QStringLiteral("change@passwords.test");
}

void AccountPasswordsTest::sql(const QString &text)
{
    QSqlQuery query(m_dm->database());
    // A QVERIFY2 failure inside this helper marks the test failed and returns from the helper
    // only; the calling test goes on.
    QVERIFY2(query.exec(text), qPrintable(text));
}

QString AccountPasswordsTest::hashOf(int id)
{
    QSqlQuery query(m_dm->database());
    query.exec(QStringLiteral("SELECT password FROM tav_users WHERE id=%1").arg(id));
    // A failed query and a missing row both give a null QString.
    return query.next() ? query.value(0).toString() : QString();
}

MailProfile AccountPasswordsTest::downProfile()
{
    QTcpServer probe;
    // Listening on port 0 lets the system pick a free port; the probe is destroyed when the
    // function returns, so connecting to that port is refused, like a mail server that is down.
    probe.listen(QHostAddress::LocalHost);
    MailProfile profile = TestSmtp::profile();
    profile.port = probe.serverPort();
    return profile;
}

QString AccountPasswordsTest::mailedPassword(const QString &body)
{
    // The non-greedy group takes the text of the first size +2 font element only, which is where
    // the mail carries the password.
    static const QRegularExpression big(QStringLiteral("<font size=\"\\+2\">(.*?)</font>"));
    const QString escaped = big.match(body).captured(1);
    QString text = escaped;
    // &amp; is undone last, so an escaped "&lt;" written as "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

void AccountPasswordsTest::changeStoresAndMailsTheTrimmedPassword()
{
    // Blanks at both ends test trimming; Cyrillic letters and an emoji outside the basic plane
    // test the encoding; <, >, & and the quote test the escaping in the mail body.
    const QString typed = QStringLiteral("  Пароль<b>&\"x 😀  ");
    // The mail server keeps mail from earlier tests, so the test counts what is new rather than
    // what is there.
    const int before = TestSmtp::messagesTo(m_dm->LoginUser).size();
    QCOMPARE(AccountPasswords::changePassword(*m_dm, typed, TestSmtp::profile()), AccountPasswords::Change::Mailed);
    QVERIFY(TBCrypt::CheckPassword(typed.trimmed(), hashOf(101)));
    const auto mails = TestSmtp::messagesTo(m_dm->LoginUser);
    QCOMPARE(mails.size(), before + 1);
    QCOMPARE(mails.last().subject, QStringLiteral("Изменение пароля"));
    QCOMPARE(mails.last().fromName, QStringLiteral("Образовательный центр \"Кевран\""));
    QVERIFY(mails.last().body.startsWith(QStringLiteral("<P align=\"center\"><B>Ваш новый пароль:</B></P>")));
    // The raw "<b>&" from the typed text must not appear; it can only reach the body escaped.
    QVERIFY(!mails.last().body.contains(QStringLiteral("<b>&")));
    QCOMPARE(mailedPassword(mails.last().body), typed.trimmed());
}

void AccountPasswordsTest::changeWithOnlyBlanksStoresNothing()
{
    const QString hash = hashOf(101);
    // Twenty-five blanks trim to nothing, which gives EmptyPassword before any hash is written.
    QCOMPARE(AccountPasswords::changePassword(*m_dm, QString(25, QLatin1Char(' ')), TestSmtp::profile()),
             AccountPasswords::Change::EmptyPassword);
    QCOMPARE(hashOf(101), hash);
}

void AccountPasswordsTest::changeWithServerDownKeepsTheTypedPassword()
{
    // A refused connection is reported as NotMailed rather than thrown, and the trimmed password
    // is stored all the same.
    QCOMPARE(AccountPasswords::changePassword(*m_dm, QStringLiteral(" НовыйПароль1 "), downProfile()),
             AccountPasswords::Change::NotMailed);
    QVERIFY(TBCrypt::CheckPassword(QStringLiteral("НовыйПароль1"), hashOf(101)));
}

void AccountPasswordsTest::changeMailErrorSaysThePasswordIsStored()
{
    MailProfile profile = TestSmtp::profile();
    // A wrong mailbox password makes the SMTP login fail; this throws AppError, yet the new hash
    // stays stored.
    profile.password = QStringLiteral("wrong");
    try {
        AccountPasswords::changePassword(*m_dm, QStringLiteral("Другой1"), profile);
        QFAIL("no error");
    } catch (const AppError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Новый пароль сохранён, но письмо с ним не отправлено.")),
                 qPrintable(error.message()));
    }
    QVERIFY(TBCrypt::CheckPassword(QStringLiteral("Другой1"), hashOf(101)));
}

void AccountPasswordsTest::resetRefusesBeforeTheMail_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<AccountPasswords::Reset>("result");
    QTest::newRow("empty") << QString() << AccountPasswords::Reset::EmptyLogin;
    QTest::newRow("blanks only") << QStringLiteral("   ") << AccountPasswords::Reset::EmptyLogin;
    QTest::newRow("@ without dot") << QStringLiteral("reset@passwords") << AccountPasswords::Reset::NotAnEmail;
    QTest::newRow("dot without @") << QStringLiteral("reset.passwords.test") << AccountPasswords::Reset::NotAnEmail;
    QTest::newRow("unknown") << QStringLiteral("nobody@passwords.test") << AccountPasswords::Reset::UnknownLogin;
    // The check accepts any login that has both an @ and a dot, in any order, so this login
    // reaches the lookup and is unknown.
    QTest::newRow("dot before @ passes the check") << QStringLiteral("no.body@passwordstest") << AccountPasswords::Reset::UnknownLogin;
    // If the quotes were pasted into the SQL text, the OR '1'='1' would match every row;
    // UnknownLogin shows the login is passed as a value.
    QTest::newRow("quote in login is bound, not SQL") << QStringLiteral("x'or'1'='1@a.b") << AccountPasswords::Reset::UnknownLogin;
}

void AccountPasswordsTest::resetRefusesBeforeTheMail()
{
    QFETCH(QString, login);
    QFETCH(AccountPasswords::Reset, result);
    // A null mailedTo is accepted; account 102 keeps the demo hash for every refused login.
    QCOMPARE(AccountPasswords::resetPassword(*m_dm, login, nullptr, TestSmtp::profile()), result);
    QCOMPARE(hashOf(102), m_demoHash);
}

void AccountPasswordsTest::resetMailsTheStoredPasswordToTheTrimmedLogin()
{
    const int before = TestSmtp::messagesTo(QStringLiteral("reset@passwords.test")).size();
    QString mailedTo;
    QCOMPARE(AccountPasswords::resetPassword(*m_dm, QStringLiteral("  reset@passwords.test "), &mailedTo, TestSmtp::profile()),
             AccountPasswords::Reset::Mailed);
    QCOMPARE(mailedTo, QStringLiteral("reset@passwords.test"));
    const auto mails = TestSmtp::messagesTo(QStringLiteral("reset@passwords.test"));
    QCOMPARE(mails.size(), before + 1);
    QCOMPARE(mails.last().subject, QStringLiteral("Восстановление пароля"));
    QVERIFY(mails.last().body.startsWith(QStringLiteral("<P align=\"center\"><B>Ваш пароль:</B></P>")));
    const QString password = mailedPassword(mails.last().body);
    // A generated password is eight capital letters from A to Y.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Y]{8}$")).match(password).hasMatch(), qPrintable(password));
    QVERIFY(TBCrypt::CheckPassword(password, hashOf(102)));
    QVERIFY(!TBCrypt::CheckPassword(demoPassword, hashOf(102)));
}

void AccountPasswordsTest::resetThatCouldNotMailKeepsTheOldPassword_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("server down") << QStringLiteral("down");
    QTest::newRow("mailbox password refused") << QStringLiteral("password");
    QTest::newRow("untrusted certificate") << QStringLiteral("certificate");
}

void AccountPasswordsTest::resetThatCouldNotMailKeepsTheOldPassword()
{
    QFETCH(QString, failure);
    // "down" uses the refused port; the other two cases use the working server with one setting
    // spoiled.
    MailProfile profile = failure == QLatin1String("down") ? downProfile() : TestSmtp::profile();
    if (failure == QLatin1String("password"))
        profile.password = QStringLiteral("wrong");
    if (failure == QLatin1String("certificate"))
        profile.caFile = TestSmtp::untrustedCaFile();
    try {
        QCOMPARE(AccountPasswords::resetPassword(*m_dm, QStringLiteral("reset@passwords.test"), nullptr, profile),
                 AccountPasswords::Reset::NotMailed);
        // Only "down" may return NotMailed; the other two are expected to throw, and the catch
        // branch checks that.
        QCOMPARE(failure, QStringLiteral("down"));
    } catch (const AppError &error) {
        QVERIFY(failure != QLatin1String("down"));
        QVERIFY2(error.message().startsWith(QStringLiteral("Ошибка отправки почты")), qPrintable(error.message()));
    }
    QCOMPARE(hashOf(102), m_demoHash);
    // transaction() succeeds only if the failed reset left no transaction open on this connection;
    // the rollback then closes the one just begun.
    QVERIFY(m_dm->database().transaction()); // nothing left open
    m_dm->database().rollback();
}

void AccountPasswordsTest::resetOfSharedLoginChangesOneAccount()
{
    // A login two accounts share exists only on a server that has not got the login's unique key
    // yet (the README's duplicate check comes first): such a server is made here.
    QSqlQuery admin(TestServer::admin(QStringLiteral("olimp_accountpasswords")));
    // Dropping the unique key through the admin connection is what lets two accounts share one
    // address.
    QVERIFY2(admin.exec(QStringLiteral("ALTER TABLE tav_users DROP INDEX uq_users_email")), qPrintable(admin.lastError().text()));
    sql(QStringLiteral("UPDATE tav_users SET email='shared@passwords.test' WHERE id IN (111, 112)"));
    // The guard makes the addresses distinct again before adding the key back, because ADD UNIQUE
    // fails on duplicates; it also runs when a check below returns early.
    const auto restoreKey = qScopeGuard([&admin] {
        admin.exec(QStringLiteral("UPDATE tav_users SET email=CONCAT('shared', id, '@passwords.test') WHERE id IN (111, 112)"));
        admin.exec(QStringLiteral("ALTER TABLE tav_users ADD UNIQUE KEY uq_users_email (email)"));
    });
    QCOMPARE(AccountPasswords::resetPassword(*m_dm, QStringLiteral("shared@passwords.test"), nullptr, TestSmtp::profile()),
             AccountPasswords::Reset::Mailed);
    const QString password = mailedPassword(TestSmtp::messagesTo(QStringLiteral("shared@passwords.test")).last().body);
    const bool first = TBCrypt::CheckPassword(password, hashOf(111));
    const bool second = TBCrypt::CheckPassword(password, hashOf(112));
    // Exactly one of the two accounts takes the mailed password.
    QVERIFY(first != second);
    // The other account keeps the demo hash.
    QCOMPARE(first ? hashOf(112) : hashOf(111), m_demoHash);
}

// QTEST_GUILESS_MAIN runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(AccountPasswordsTest)
#include "tst_accountpasswords.moc"
