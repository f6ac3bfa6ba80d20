/*
 * Checks AccountCredentials against a test server database: setting and checking passwords,
 * storing six-digit PINs, editing login rows, and leaving rows of another school unwritten.
 * initTestCase() creates the database and a data module acting as user 101 of school 12; each test
 * builds its own AccountCredentials on that module and reads results back through field(). The
 * data-driven tests pair an input with the expected stored value or error text, and each refused
 * change is checked to leave the row as it was.
 */
#include "TestServer.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "participants/AccountCredentials.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Passwords, PINs and logins of the school's users, through the real bcrypt and server.
class AccountCredentialsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void passwordSetThenChecked();
    void passwordRefused_data();
    void passwordRefused();
    void pin_data();
    void pin();
    void loginRowEdits_data();
    void loginRowEdits();
    void otherSchoolsRowsAreNotWritten();

private:
    QString field(const QString &column, int id);

    // Made in initTestCase() and shared by every test; the tests change rows in place, so some
    // reset what they touch first.
    std::unique_ptr<TDataSC> m_dataModule;
};

void AccountCredentialsTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_credentials"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_credentials")));
    // Every test needs this connection; a failure here stops the whole run.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
}

QString AccountCredentialsTest::field(const QString &column, int id)
{
    QSqlQuery query(m_dataModule->database());
    // Column and id are pasted into the SQL as they are, so column may be an expression such as
    // concat_ws; ifnull shows a NULL as the text NULL, and a missing row gives an empty string.
    query.exec(QStringLiteral("SELECT ifnull(%1,'NULL') FROM tav_users WHERE id=%2").arg(column).arg(id));
    return query.next() ? query.value(0).toString() : QString();
}

void AccountCredentialsTest::passwordSetThenChecked()
{
    AccountCredentials credentials(*m_dataModule);
    const int pupil = 1001;
    const QString login = field(QStringLiteral("email"), pupil);
    // The account must start with this password, or the later check that it no longer works would
    // prove nothing.
    QVERIFY(credentials.checkPassword(login, QStringLiteral("Pupil2026")));
    // The blanks around the new password are trimmed while the quotes and Cyrillic inside are
    // kept, as the check without blanks shows.
    credentials.setPassword(pupil, QStringLiteral("  Новый'пароль\" 1 "));
    // The bcrypt prefix for version 2a at cost 10: the column holds a hash, not the text.
    QVERIFY(field(QStringLiteral("password"), pupil).startsWith(QLatin1String("$2a$10$")));
    QVERIFY(credentials.checkPassword(login, QStringLiteral("Новый'пароль\" 1")));
    QVERIFY(!credentials.checkPassword(login, QStringLiteral("Pupil2026")));
    // An unknown login fails like a wrong password.
    QVERIFY(!credentials.checkPassword(QStringLiteral("nobody@nowhere"), QStringLiteral("Pupil2026")));

    // The right password of a blocked account gives the same answer as a wrong one.
    QSqlQuery block(m_dataModule->database());
    QVERIFY(block.exec(QStringLiteral("UPDATE tav_users SET isActive=0 WHERE id=1001")));
    QVERIFY(!credentials.checkPassword(login, QStringLiteral("Новый'пароль\" 1")));
    // Restored so the account is active again after this test.
    QVERIFY(block.exec(QStringLiteral("UPDATE tav_users SET isActive=1 WHERE id=1001")));
}

void AccountCredentialsTest::passwordRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

void AccountCredentialsTest::passwordRefused()
{
    QFETCH(QString, password);
    AccountCredentials credentials(*m_dataModule);
    const QString before = field(QStringLiteral("password"), 1002);
    try {
        credentials.setPassword(1002, password);
        // Reached only if setPassword returned without throwing.
        QFAIL("an empty password was stored");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Не введен пароль"));
    }
    // The stored hash is unchanged, so a refused password writes nothing.
    QCOMPARE(field(QStringLiteral("password"), 1002), before);
}

void AccountCredentialsTest::pin_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("six digits") << "012345" << "012345";
    // A pasted PIN loses the blanks and line breaks around it, as the dialog's trimming says;
    // no line break reaches the database.
    QTest::newRow("pasted with a line break") << "123456\n" << "123456";
    QTest::newRow("pasted with CR LF") << "123456\r\n" << "123456";
    QTest::newRow("blanks and tab around") << " \t654321 " << "654321";
    QTest::newRow("five digits") << "12345" << "";
    QTest::newRow("five digits and a line break") << "12345\n" << "";
    QTest::newRow("seven digits") << "1234567" << "";
    // Only the ends are trimmed: a blank or line break inside makes the PIN invalid.
    QTest::newRow("inner blank") << "123 456" << "";
    QTest::newRow("inner line break") << "123\n456" << "";
    QTest::newRow("letters") << "12a456" << "";
    QTest::newRow("quote") << "12'456" << "";
    // Digits outside ASCII are refused even though Unicode counts them as digits.
    QTest::newRow("full-width digits") << "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16" << "";
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662\u0663\u0664\u0665\u0666" << "";
}

void AccountCredentialsTest::pin()
{
    QFETCH(QString, pin);
    QFETCH(QString, stored);
    AccountCredentials credentials(*m_dataModule);
    QSqlQuery reset(m_dataModule->database());
    // Reset to a known value, so a refused PIN can be seen to leave it alone and an accepted one
    // to change it.
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_users SET IDhash='000000' WHERE id=1003")));
    if (!stored.isEmpty()) {
        credentials.setPin(1003, pin);
        QCOMPARE(field(QStringLiteral("IDhash"), 1003), stored);
        // Reset again, so updatePinRow is seen writing the PIN itself rather than finding it
        // already stored.
        QVERIFY(reset.exec(QStringLiteral("UPDATE tav_users SET IDhash='000000' WHERE id=1003")));
        // Passes the row's current names, so only the PIN differs from what is stored.
        credentials.updatePinRow(1003, field(QStringLiteral("surname"), 1003), field(QStringLiteral("name"), 1003),
                                 field(QStringLiteral("patronymic"), 1003), pin);
        QCOMPARE(field(QStringLiteral("IDhash"), 1003), stored);
    } else {
        QVERIFY_THROWS_EXCEPTION(AppError, credentials.setPin(1003, pin));
        // The names here are arbitrary; the next line shows a refused PIN writes nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, credentials.updatePinRow(1003, "А", "Б", "В", pin));
        QCOMPARE(field(QStringLiteral("IDhash"), 1003), QStringLiteral("000000"));
        try {
            credentials.setPin(1003, pin);
        } catch (const AppError &e) {
            // The message quotes the entered text, yet no line break from it may reach the
            // message.
            QVERIFY2(e.message().startsWith(QStringLiteral("PIN должен состоять из 6 цифр, а введено: «")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QLatin1Char('\n')));
        }
    }
}

void AccountCredentialsTest::loginRowEdits_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("error"); // empty: written
    QTest::newRow("new login, trimmed") << " new.login@school1.demo " << "";
    QTest::newRow("own login kept") << "new.login@school1.demo" << "";
    QTest::newRow("another user's login")
        << "koordinator@school1.demo" << "Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.";
    QTest::newRow("another user's login in capitals")
        << "KOORDINATOR@SCHOOL1.DEMO" << "Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.";
    QTest::newRow("empty login") << "  " << "Не введен логин (E-Mail)";
}

void AccountCredentialsTest::loginRowEdits()
{
    QFETCH(QString, email);
    QFETCH(QString, error);
    AccountCredentials credentials(*m_dataModule);
    // An apostrophe, double quotes and a character outside the Basic Multilingual Plane check that
    // the surname reaches the server intact.
    const QString surname = QStringLiteral("О'Нил-\"Смит\" 😀");
    // Surname and login together, read before the edit, are compared after a refusal to show
    // nothing was written.
    const QString before = field(QStringLiteral("concat_ws('|',surname,email)"), 1004);
    try {
        credentials.updateLoginRow(1004, surname, QStringLiteral("Имя"), QStringLiteral("Отчество"), email);
        QVERIFY2(error.isEmpty(), "the edit should have been refused");
        // The rows run in order on the same user: the first stores the new login, so the second
        // finds it as the user's own.
        QCOMPARE(field(QStringLiteral("concat_ws('|',surname,email)"), 1004), surname + QLatin1Char('|') + email.trimmed());
    } catch (const AppError &e) {
        QCOMPARE(e.message(), error);
        QCOMPARE(field(QStringLiteral("concat_ws('|',surname,email)"), 1004), before);
    }
}

void AccountCredentialsTest::otherSchoolsRowsAreNotWritten()
{
    // User 102 is the coordinator of school 15.
    AccountCredentials credentials(*m_dataModule);
    const QString before = field(QStringLiteral("concat_ws('|',surname,IDhash)"), 102);
    credentials.updatePinRow(102, QStringLiteral("Чужой"), QStringLiteral("И"), QStringLiteral("О"), QStringLiteral("111111"));
    // updatePinRow returns without an error, yet the row of the other school is left as it was.
    QCOMPARE(field(QStringLiteral("concat_ws('|',surname,IDhash)"), 102), before);
}

// Runs without a GUI application, since no widget is used.
QTEST_GUILESS_MAIN(AccountCredentialsTest)
#include "tst_accountcredentials.moc"
