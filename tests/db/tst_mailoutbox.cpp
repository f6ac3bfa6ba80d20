#include "TestServer.h"
#include "TestSmtp.h"
#include "data/AUnitDataSC.h"
#include "data/AccountPasswords.h"
#include "data/SignIn.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A forgotten password with no mailbox password in the program: the server makes the password
// and queues the mail, the centre's mail sender (scripts/kevran-mailer.py, a real process)
// hands it to a real SMTP server, and only then does the password open the account. A sender
// that cannot deliver leaves the old password in force, and the program says the mail was not
// sent.
class MailOutboxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void resetComesIntoForceOnlyOnceMailed();
    void undeliverableResetKeepsTheOldPassword();
    void noSenderMeansNotMailed();
    void firstPasswordOfANewCoordinator();
    void ownNewPasswordIsMailedBySender();
    void configurationReadableByOthersIsRefused();

private:
    void startSender(const MailProfile &smtp);
    QString writeConfig(const MailProfile &smtp, QFile::Permissions permissions);

    const QString m_db = QStringLiteral("olimp_mailoutbox");
    std::unique_ptr<TDataSC> m_dataModule;
    QTemporaryDir m_dir;
    QProcess m_sender;
};

void MailOutboxTest::initTestCase()
{
    TestServer::createDatabase(m_db);
    m_dataModule = std::make_unique<TDataSC>(TestServer::signInProfiles(m_db));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // Every demo login is an address the test server takes.
    QVERIFY(TestServer::exec(m_db, QStringLiteral("UPDATE tav_users SET email='koordinator2@kevran.test' WHERE id=102")));
    AccountPasswords::setMailWaitSeconds(20);
}

void MailOutboxTest::cleanup()
{
    if (m_sender.state() != QProcess::NotRunning) {
        m_sender.terminate();
        m_sender.waitForFinished(5000);
    }
    if (m_dataModule->isConnected() && !m_dataModule->signedInAccount().isEmpty())
        m_dataModule->signOutAccount();
}

QString MailOutboxTest::writeConfig(const MailProfile &smtp, QFile::Permissions permissions)
{
    const QString path = m_dir.filePath(QStringLiteral("mailer.conf"));
    QFile file(path);
    file.remove();
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("[database]\nsocket = %1\nuser = root\npassword =\ndatabase = %2\n\n"
                              "[smtp]\nserver = %3\nport = %4\nmailbox = %5\npassword = %6\n"
                              "display_name = Центр\nca_file = %7\n\n[outbox]\npoll_seconds = 0.2\n")
                   .arg(TestServer::socket(), m_db, smtp.server)
                   .arg(smtp.port)
                   .arg(smtp.mailbox, smtp.password, smtp.caFile)
                   .toUtf8());
    file.close();
    file.setPermissions(permissions);
    return path;
}

void MailOutboxTest::startSender(const MailProfile &smtp)
{
    const QString config = writeConfig(smtp, QFile::ReadOwner | QFile::WriteOwner);
    m_sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sender.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/kevran-mailer.py"), QStringLiteral("--config"), config});
    QVERIFY(m_sender.waitForStarted());
}

void MailOutboxTest::resetComesIntoForceOnlyOnceMailed()
{
    const QString login = QStringLiteral("koordinator2@kevran.test");
    startSender(TestSmtp::profile());
    QString mailedTo;
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, login, &mailedTo), AccountPasswords::Reset::Mailed);
    QCOMPARE(mailedTo, login);

    const QList<TestSmtp::ReceivedMail> mails = TestSmtp::messagesTo(login);
    QVERIFY(!mails.isEmpty());
    const TestSmtp::ReceivedMail &mail = mails.last();
    QCOMPARE(mail.subject, QStringLiteral("Восстановление пароля"));
    QVERIFY2(mail.body.contains(QStringLiteral("Ваш пароль:")), qPrintable(mail.body));
    // The password in the mail is the one that now opens the account; the old one does not.
    const qsizetype start = mail.body.indexOf(QStringLiteral("<font size=\"+2\">")) + 16;
    const QString password = mail.body.mid(start, mail.body.indexOf(QLatin1Char('<'), start) - start);
    QVERIFY(password.size() >= 8);
    QCOMPARE(SignIn::attempt(*m_dataModule, login, TestServer::demoPassword2), SignIn::Result::WrongPassword);
    QCOMPARE(SignIn::attempt(*m_dataModule, login, password), SignIn::Result::Success);
    QCOMPARE(m_dataModule->userID, 102);
    // The hash for the centre's other systems follows, and the queue keeps no password.
    QVERIFY(TestServer::scalar(m_db, QStringLiteral("SELECT password FROM tav_users WHERE id=102")).startsWith("$2a$"));
    QCOMPARE(TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_outbox WHERE secret IS NOT NULL AND state<>'queued'")),
             QStringLiteral("0"));
    QVERIFY(TestServer::exec(m_db, QStringLiteral("CALL accountCreate(102, '%1')").arg(TestServer::demoPassword2)));
}

void MailOutboxTest::undeliverableResetKeepsTheOldPassword()
{
    MailProfile wrong = TestSmtp::profile();
    wrong.password = QStringLiteral("not the mailbox password");
    startSender(wrong);
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, QStringLiteral("koordinator2@kevran.test")),
             AccountPasswords::Reset::NotMailed);
    QCOMPARE(TestServer::scalar(m_db, QStringLiteral("SELECT state FROM tav_outbox ORDER BY id DESC LIMIT 1")),
             QStringLiteral("failed"));
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("koordinator2@kevran.test"), TestServer::demoPassword2),
             SignIn::Result::Success);
}

void MailOutboxTest::noSenderMeansNotMailed()
{
    AccountPasswords::setMailWaitSeconds(1);
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, QStringLiteral("koordinator2@kevran.test")),
             AccountPasswords::Reset::NotMailed);
    AccountPasswords::setMailWaitSeconds(20);
    QCOMPARE(AccountPasswords::resetPassword(*m_dataModule, QStringLiteral("nobody@kevran.test")),
             AccountPasswords::Reset::UnknownLogin);
    // The sender that comes late does not send a reset the program has stopped waiting for
    // long ago (it is made older than the limit here).
    QVERIFY(TestServer::exec(m_db, QStringLiteral("UPDATE tav_outbox SET created = NOW() - INTERVAL 1 HOUR WHERE state='queued'")));
    startSender(TestSmtp::profile());
    QTRY_COMPARE_WITH_TIMEOUT(TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_outbox WHERE state='queued'")),
                              QStringLiteral("0"), 10000);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("koordinator2@kevran.test"), TestServer::demoPassword2),
             SignIn::Result::Success);
}

void MailOutboxTest::firstPasswordOfANewCoordinator()
{
    // School 12's coordinator makes a pupil a coordinator: his account opens with the password
    // the sender mailed him, and with nothing before.
    QVERIFY(TestServer::exec(m_db, QStringLiteral("UPDATE tav_users SET email='new.coordinator@kevran.test' WHERE id=1003")));
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("koordinator@school1.demo"), TestServer::demoPassword1),
             SignIn::Result::Success);
    QSqlQuery call(m_dataModule->database());
    QVERIFY(call.exec(QStringLiteral("CALL changeRole(7, 1003)")));
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("new.coordinator@kevran.test"), QString()),
             SignIn::Result::WrongPassword);
    startSender(TestSmtp::profile());
    QTRY_VERIFY_WITH_TIMEOUT(!TestSmtp::messagesTo(QStringLiteral("new.coordinator@kevran.test")).isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(TestServer::scalar(m_db, QStringLiteral("SELECT state FROM tav_outbox WHERE userID=1003")),
                              QStringLiteral("sent"), 10000);
    const QString body = TestSmtp::messagesTo(QStringLiteral("new.coordinator@kevran.test")).last().body;
    const qsizetype start = body.indexOf(QStringLiteral("<font size=\"+2\">")) + 16;
    const QString password = body.mid(start, body.indexOf(QLatin1Char('<'), start) - start);
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("new.coordinator@kevran.test"), password),
             SignIn::Result::Success);
    QCOMPARE(m_dataModule->userID, 1003);
    QCOMPARE(m_dataModule->schoolID, 12);
}

void MailOutboxTest::ownNewPasswordIsMailedBySender()
{
    // School 15's coordinator types a new password: it is in force at once, and the mail with
    // it goes out through the sender, not through the program.
    const QString login = QStringLiteral("koordinator2@kevran.test");
    QCOMPARE(SignIn::attempt(*m_dataModule, login, TestServer::demoPassword2), SignIn::Result::Success);
    MailProfile none; // the program's own mail would fail: nothing to send with
    none.server = QStringLiteral("127.0.0.1");
    none.port = TestServer::deadPort();
    startSender(TestSmtp::profile());
    const QString fresh = QStringLiteral("Свой-пароль 7");
    QCOMPARE(AccountPasswords::changePassword(*m_dataModule, fresh, none), AccountPasswords::Change::Mailed);
    const TestSmtp::ReceivedMail mail = TestSmtp::messagesTo(login).last();
    QCOMPARE(mail.subject, QStringLiteral("Изменение пароля"));
    QVERIFY2(mail.body.contains(QStringLiteral("Ваш новый пароль:")) && mail.body.contains(fresh), qPrintable(mail.body));
    QCOMPARE(SignIn::attempt(*m_dataModule, login, fresh), SignIn::Result::Success);
    QVERIFY(TestServer::exec(m_db, QStringLiteral("CALL accountCreate(102, '%1')").arg(TestServer::demoPassword2)));
}

void MailOutboxTest::configurationReadableByOthersIsRefused()
{
    const QString config = writeConfig(TestSmtp::profile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QProcess sender;
    sender.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/kevran-mailer.py"), QStringLiteral("--config"), config,
                  QStringLiteral("--once")});
    QVERIFY(sender.waitForFinished(20000));
    QVERIFY(sender.exitCode() != 0);
    QVERIFY(sender.readAllStandardError().contains("chmod 600"));
}

QTEST_GUILESS_MAIN(MailOutboxTest)
#include "tst_mailoutbox.moc"
