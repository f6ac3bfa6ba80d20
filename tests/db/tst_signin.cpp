/*
 * Drives SignIn::attempt, TDataSC::authorization, password changes and password resets against a
 * test database built once in initTestCase. That database holds users of several roles, active and
 * blocked, and accountCreate gives some of them a server account. Each test starts from the
 * cleared session that init sets, signs in through the shared m_dataModule, and checks both the
 * returned Result and the session fields. Tests that change a user's password or stored hash put
 * it back at their end, because later tests still sign in with the common password. The
 * administrator connection from TestServer::admin does the setup and inspection.
 */
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "data/AccountPasswords.h"
#include "data/Statement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Signing in and the second password check, against users of every kind. The program starts on
// the sign-in account and signs a coordinator in as his own database account: the server checks
// the password.
class SignInTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void attempts_data();
    void attempts();
    void successFillsSessionAndRecordsDate();
    void missingPatronymicKeepsTheName();
    void failedSignInKeepsNameAndLogin();
    void serverChecksThePasswordNotTheStoredHash();
    void refusedPasswordStaysOnTheSignInAccount();
    void ownNewPasswordIsTheAccounts();
    void resetWaitsForTheMailSender();
    void authorizationAcceptsEveryActiveRole_data();
    void authorizationAcceptsEveryActiveRole();
    void announcementSwitch_data();
    void announcementSwitch();

private:
    void addUser(int id, int role, const QString &email, const QString &hash, int active = 1,
                 const QVariant &patronymic = QStringLiteral("Петрович"));
    void sql(const QString &text);

    // One data module for the whole run, connected in initTestCase. Every test signs in through
    // it, so its session fields would carry over between tests if init did not reset them.
    std::unique_ptr<TDataSC> m_dataModule;
    // Computed once in initTestCase and written to every user's password column.
    // serverChecksThePasswordNotTheStoredHash writes it back after overwriting it.
    QString m_hash; // of "Верный-пароль 1"
};

// The one password every test user gets, both as the tav_users hash and, through accountCreate, as
// the server account's password.
static const QString password = QStringLiteral("Верный-пароль 1");
// refusedPasswordStaysOnTheSignInAccount expects the sign-in account to be this name followed by
// _signin.
static const QString database = QStringLiteral("olimp_signinflow");

// Order matters here. The date is fixed before any sign-in, so successFillsSessionAndRecordsDate
// can expect 2026-10-05. The database exists before the module is built over its sign-in profiles.
// Users are inserted before accountCreate makes accounts for them.
void SignInTest::initTestCase()
{
    AppEnvironment::setToday(QDate(2026, 10, 5));
    TestServer::createDatabase(database);
    m_dataModule = std::make_unique<TDataSC>(TestServer::signInProfiles(database));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // Hashed once and shared by every user, because bcrypt hashing is deliberately slow.
    m_hash = TBCrypt::HashPassword(password);

    // All users share the surname, the name, school 77 and the common hash. They differ in role,
    // in isActive (900002 has 0) and in patronymic (900005 has NULL), so each attempts_data row
    // varies one thing.
    addUser(900001, 7, QStringLiteral("coord@test.ru"), m_hash);
    addUser(900002, 7, QStringLiteral("blocked@test.ru"), m_hash, 0);
    addUser(900003, 4, QStringLiteral("pupil@test.ru"), m_hash);
    addUser(900004, 11, QStringLiteral("expert@test.ru"), m_hash);
    addUser(900005, 7, QStringLiteral("nopatronymic@test.ru"), m_hash, 1, QVariant());
    addUser(900006, 7, QStringLiteral("Координатор@школа.рф"), m_hash);
    // A coordinator the centre has not yet given an account.
    addUser(900007, 7, QStringLiteral("noaccount@test.ru"), m_hash);
    addUser(900008, 7, QStringLiteral("madeadmin@test.ru"), m_hash);
    addUser(900009, 1, QStringLiteral("admin@test.ru"), m_hash);
    // Only these five get a server account with the common password. The pupil, the expert, the
    // administrator and 900007 have only their tav_users row.
    for (int id : {900001, 900002, 900005, 900006, 900008})
        sql(QStringLiteral("CALL accountCreate(%1, '%2')").arg(id).arg(password));
    // A coordinator the centre made an administrator keeps his database account's name.
    sql(QStringLiteral("UPDATE `tav_users` SET `roleID`=1 WHERE `id`=900008"));
}

// Runs before every test function and every data row, so a refusal's check that userID stays -1
// and schoolID 0 cannot be fooled by an earlier success. FIO and LoginUser are cleared too;
// failedSignInKeepsNameAndLogin relies on this.
void SignInTest::init()
{
    m_dataModule->userID = -1;
    m_dataModule->schoolID = 0;
    m_dataModule->FIO.clear();
    m_dataModule->LoginUser.clear();
}

// Runs one statement on the administrator connection and fails the test with the server's error
// text. A failing QVERIFY2 here returns from this helper only: the calling test goes on but is
// recorded as failed. Callers build the text with arg(), so values are pasted into it.
void SignInTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(database));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

// Inserts one tav_users row with bound values. Every user gets surname Иванов, name Иван and
// school 77, so the default patronymic gives the full name Иванов Иван Петрович, while an empty
// QVariant stores NULL.
void SignInTest::addUser(int id, int role, const QString &email, const QString &hash, int active,
                         const QVariant &patronymic)
{
    QSqlQuery query(TestServer::admin(database));
    query.prepare(QStringLiteral(
        "INSERT INTO `tav_users` (`id`,`roleID`,`surname`,`name`,`patronymic`,`email`,`password`,`schoolID`,`isActive`) "
        "VALUES (:id,:role,'Иванов','Иван',:patronymic,:email,:hash,77,:active)"));
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":role"), role);
    query.bindValue(QStringLiteral(":patronymic"), patronymic);
    query.bindValue(QStringLiteral(":email"), email);
    query.bindValue(QStringLiteral(":hash"), hash);
    query.bindValue(QStringLiteral(":active"), active);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void SignInTest::attempts_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    // Results travel through the data table as plain ints and are compared the same way in
    // attempts.
    const int ok = int(SignIn::Result::Success);
    const int unknown = int(SignIn::Result::UnknownLogin);
    const int wrong = int(SignIn::Result::WrongPassword);
    // Only the first two rows succeed. Every refused user (blocked, of another role, made an
    // administrator, without an account, or with an inexact login) gets UnknownLogin, so that
    // result alone does not say which case applied.
    QTest::newRow("coordinator") << "coord@test.ru" << password << ok;
    QTest::newRow("cyrillic login") << "Координатор@школа.рф" << password << ok;
    // Differs from the real password only in the case of its first letter, and it is refused: the
    // comparison is case-sensitive.
    QTest::newRow("wrong password") << "coord@test.ru" << "верный-пароль 1" << wrong;
    QTest::newRow("empty password") << "coord@test.ru" << "" << wrong;
    QTest::newRow("unknown login") << "nobody@test.ru" << password << unknown;
    QTest::newRow("empty login and password") << "" << "" << unknown;
    QTest::newRow("blocked coordinator") << "blocked@test.ru" << password << unknown;
    QTest::newRow("pupil") << "pupil@test.ru" << password << unknown;
    QTest::newRow("expert") << "expert@test.ru" << password << unknown;
    QTest::newRow("administrator") << "admin@test.ru" << password << unknown;
    QTest::newRow("coordinator made an administrator") << "madeadmin@test.ru" << password << unknown;
    QTest::newRow("coordinator without an account") << "noaccount@test.ru" << password << unknown;
    // A leading space makes the login unknown, because the login is matched as typed, without
    // trimming.
    QTest::newRow("login not trimmed") << " coord@test.ru" << password << unknown;
    // Quotes, SQL comments, 5000-character strings, emoji and backslashes must all end as
    // UnknownLogin: no exception and no matched user.
    QTest::newRow("quote injection") << "' OR '1'='1" << "' OR '1'='1" << unknown;
    QTest::newRow("comment injection") << "coord@test.ru' -- " << password << unknown;
    QTest::newRow("very long") << QString(5000, QLatin1Char('x')) << QString(5000, QLatin1Char('y')) << unknown;
    QTest::newRow("emoji") << "😀@😀.рф" << "🔑🔑" << unknown;
    QTest::newRow("backslashes") << "\\\\\\'" << "\\" << unknown;
}

void SignInTest::attempts()
{
    QFETCH(QString, login);
    QFETCH(QString, typed);
    QFETCH(int, result);
    QCOMPARE(int(SignIn::attempt(*m_dataModule, login, typed)), result);
    // On success only userID is checked here. Every refusal must leave the session as init set it:
    // userID -1 and schoolID 0.
    if (result == int(SignIn::Result::Success)) {
        QVERIFY(m_dataModule->userID > 0);
    } else {
        QCOMPARE(m_dataModule->userID, -1);
        QCOMPARE(m_dataModule->schoolID, 0);
    }
}

void SignInTest::successFillsSessionAndRecordsDate()
{
    // Clears dateLastEnter first, so the check below can pass only if this sign-in wrote it. The
    // date written is the one fixed by AppEnvironment::setToday.
    sql(QStringLiteral("UPDATE `tav_users` SET `dateLastEnter`=NULL WHERE `id`=900001"));
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    QCOMPARE(m_dataModule->userID, 900001);
    QCOMPARE(m_dataModule->schoolID, 77);
    QCOMPARE(m_dataModule->FIO, QStringLiteral("Иванов Иван Петрович"));
    QCOMPARE(m_dataModule->LoginUser, QStringLiteral("coord@test.ru"));

    QSqlQuery query(TestServer::admin(database));
    // Cast to text, so the comparison does not depend on how the driver converts a DATE or
    // DATETIME value.
    QVERIFY(query.exec(QStringLiteral("SELECT CAST(`dateLastEnter` AS CHAR) FROM `tav_users` WHERE `id`=900001")));
    QVERIFY(query.next());
    // left(10) keeps the YYYY-MM-DD part: 2026-10-05 out of both 2026-10-05 and 2026-10-05
    // 00:00:00.
    QCOMPARE(query.value(0).toString().left(10), QStringLiteral("2026-10-05"));
    // A date column keeps no time of day; a date-time one would show midnight, not now.
    QVERIFY(query.value(0).toString().size() == 10 || query.value(0).toString().endsWith(QStringLiteral("00:00:00")));
}

void SignInTest::missingPatronymicKeepsTheName()
{
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("nopatronymic@test.ru"), password),
             SignIn::Result::Success);
    QCOMPARE(m_dataModule->userID, 900005);
    // The name parts are joined NULL-safely: no patronymic, still the surname and name.
    QCOMPARE(m_dataModule->FIO, QStringLiteral("Иванов Иван"));
}

void SignInTest::failedSignInKeepsNameAndLogin()
{
    // First a success, then a failure. The failure clears userID and schoolID but leaves FIO and
    // LoginUser as the success set them.
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), QStringLiteral("x")),
             SignIn::Result::WrongPassword);
    QCOMPARE(m_dataModule->userID, -1);
    QCOMPARE(m_dataModule->schoolID, 0);
    QCOMPARE(m_dataModule->FIO, QStringLiteral("Иванов Иван Петрович"));
    QCOMPARE(m_dataModule->LoginUser, QStringLiteral("coord@test.ru"));
}

void SignInTest::serverChecksThePasswordNotTheStoredHash()
{
    // The hash in tav_users is for the centre's other systems: whatever it holds (another
    // coordinator's hash copied in, or no hash at all), only the account's password opens it.
    const QString login = QStringLiteral("Координатор@школа.рф");
    const QString other = TBCrypt::HashPassword(QStringLiteral("чужой"));
    // Three stored values are tried: a valid hash of the wrong password that is typed, a null
    // QString, and a text that is no hash. With each of them, the wrong password that matches the
    // hash is refused and the account's password is accepted.
    for (const QString &stored : {other, QString(), QStringLiteral("plain")}) {
        QSqlQuery query(TestServer::admin(database));
        query.prepare(QStringLiteral("UPDATE `tav_users` SET `password`=:p WHERE `id`=900006"));
        query.bindValue(QStringLiteral(":p"), stored);
        QVERIFY(query.exec());
        QCOMPARE(SignIn::attempt(*m_dataModule, login, QStringLiteral("чужой")), SignIn::Result::WrongPassword);
        QCOMPARE(SignIn::attempt(*m_dataModule, login, password), SignIn::Result::Success);
        QCOMPARE(m_dataModule->userID, 900006);
    }
    // Puts the common hash back, so later tests see this user as initTestCase made it.
    sql(QStringLiteral("UPDATE `tav_users` SET `password`='%1' WHERE `id`=900006").arg(m_hash));
}

void SignInTest::refusedPasswordStaysOnTheSignInAccount()
{
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    // After a success, the connection must run as the user's own server account, as
    // TestServer::accountOf names it.
    QCOMPARE(m_dataModule->signedInAccount(), TestServer::accountOf(database, 900001));
    QSqlQuery mine(m_dataModule->database());
    // CURRENT_USER() returns user@host; matching the prefix up to '@' ignores the host part.
    QVERIFY(mine.exec(QStringLiteral("SELECT CURRENT_USER()")) && mine.next());
    QVERIFY(mine.value(0).toString().startsWith(TestServer::accountOf(database, 900001) + QLatin1Char('@')));

    // A wrong password raises nothing (no connection error for the user to see) and leaves the
    // program connected, as the sign-in account, which reads no school's data.
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), QStringLiteral("x")),
             SignIn::Result::WrongPassword);
    QVERIFY(m_dataModule->isConnected());
    QVERIFY(m_dataModule->signedInAccount().isEmpty());
    QSqlQuery query(m_dataModule->database());
    QVERIFY(query.exec(QStringLiteral("SELECT CURRENT_USER()")) && query.next());
    QVERIFY(query.value(0).toString().startsWith(database + QStringLiteral("_signin@")));
    // This query must fail: the sign-in account has no read rights on tav_users.
    QVERIFY(!query.exec(QStringLiteral("SELECT COUNT(*) FROM `tav_users`")));
}

// Changes 900005's password through the changeOwnPassword statement, which receives both the new
// plain password and its bcrypt hash. Afterwards the old password is refused, the new one works,
// and the tav_users hash matches the new one.
void SignInTest::ownNewPasswordIsTheAccounts()
{
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("nopatronymic@test.ru"), password), SignIn::Result::Success);
    const QString fresh = QStringLiteral("Новый пароль 2");
    Statement change(*m_dataModule, QStringLiteral("changeOwnPassword"));
    change.bind(QStringLiteral("PASSWORD"), fresh);
    change.bind(QStringLiteral("HASH"), TBCrypt::HashPassword(fresh));
    change.exec();
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("nopatronymic@test.ru"), password), SignIn::Result::WrongPassword);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("nopatronymic@test.ru"), fresh), SignIn::Result::Success);
    // The hash for the centre's other systems follows.
    QVERIFY(TBCrypt::CheckPassword(fresh, TestServer::scalar(database, QStringLiteral("SELECT password FROM tav_users WHERE id=900005"))));
    // Gives the account the common password back for later tests.
    sql(QStringLiteral("CALL accountCreate(900005, '%1')").arg(password));
}

void SignInTest::resetWaitsForTheMailSender()
{
    // Signed out, with no mail sender answering: the reset says the mail was not sent, and the
    // old password still opens the account.
    m_dataModule->signOutAccount();
    // Keeps the test short: resetPassword waits this many seconds for the sender before answering
    // NotMailed.
    AccountPasswords::setMailWaitSeconds(1);
    QString mailedTo;
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, QStringLiteral("coord@test.ru"), &mailedTo),
             AccountPasswords::Reset::NotMailed);
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, QStringLiteral("nobody@test.ru")),
             AccountPasswords::Reset::UnknownLogin);
    // The queued reset has not replaced anything yet, so the old password still signs in.
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    // The sender hands it over: the server's own password comes into force, and the program
    // reports the mail as sent.
    const QString queued = TestServer::scalar(database, QStringLiteral("SELECT MAX(id) FROM tav_outbox WHERE kind='reset'"));
    const QString secret = TestServer::scalar(database, QStringLiteral("SELECT secret FROM tav_outbox WHERE id=") + queued);
    QVERIFY(secret.size() >= 8);
    // Calls outboxDelivered as the mail sender would. The check after it expects that row's secret
    // to be NULL once delivered, so the secret is kept only until it is handed over.
    QVERIFY(TestServer::exec(database, QStringLiteral("CALL outboxDelivered(%1, NULL)").arg(queued)));
    QCOMPARE(TestServer::scalar(database, QStringLiteral("SELECT COUNT(*) FROM tav_outbox WHERE secret IS NOT NULL AND id=") + queued),
             QStringLiteral("0"));
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::WrongPassword);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), secret), SignIn::Result::Success);
    // Restores the common password for coordinator 900001, whom several other tests sign in as.
    sql(QStringLiteral("CALL accountCreate(900001, '%1')").arg(password));
}

// Unlike SignIn::attempt, which refuses pupils and experts, authorization accepts every active
// role. Only blocked users, unknown logins and wrong passwords are refused.
void SignInTest::authorizationAcceptsEveryActiveRole_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("coordinator") << "coord@test.ru" << password << true;
    QTest::newRow("pupil") << "pupil@test.ru" << password << true;
    QTest::newRow("expert") << "expert@test.ru" << password << true;
    QTest::newRow("blocked") << "blocked@test.ru" << password << false;
    QTest::newRow("wrong password") << "pupil@test.ru" << "nope" << false;
    QTest::newRow("unknown") << "ghost@test.ru" << password << false;
}

void SignInTest::authorizationAcceptsEveryActiveRole()
{
    QFETCH(QString, login);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Checked on the signed-in coordinator's connection: the users of his school.
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    // Cleared after the sign-in, so the check below shows that authorization writes no userID.
    m_dataModule->userID = -1;
    QCOMPARE(m_dataModule->authorization(login, typed), accepted);
    QCOMPARE(m_dataModule->userID, -1); // the session is not touched
}

void SignInTest::announcementSwitch_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("shown");
    // Each row holds the VALUES text for tav_advertisement1 (roleID, isActive) and whether the
    // announcement shows. Only role 7, the role the coordinators here are given, with isActive
    // exactly 1 shows it.
    QTest::newRow("active") << "(7,1)" << true;
    QTest::newRow("switched off") << "(7,0)" << false;
    QTest::newRow("isActive 2") << "(7,2)" << false;
    QTest::newRow("only another role's") << "(4,1)" << false;
    QTest::newRow("no row") << "" << false;
}

void SignInTest::announcementSwitch()
{
    QFETCH(QString, rows);
    QFETCH(bool, shown);
    // The centre sets the announcement before the coordinator signs in: the sign-in reads it
    // together with the session's other rows.
    sql(QStringLiteral("DELETE FROM `tav_advertisement1`"));
    // An empty rows string leaves the table empty instead of running an INSERT with no values.
    if (!rows.isEmpty())
        sql(QStringLiteral("INSERT INTO `tav_advertisement1` (`roleID`,`isActive`) VALUES ") + rows);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("coord@test.ru"), password), SignIn::Result::Success);
    QCOMPARE(SignIn::isViewAnn(*m_dataModule), shown);
}

QTEST_GUILESS_MAIN(SignInTest)
#include "tst_signin.moc"
