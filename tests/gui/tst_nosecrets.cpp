#include "ConfiguredSecrets.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "data/Statement.h"
#include "mail/MailProfile.h"
#include "mail/MailSend.h"
#include "ui/ActionGuard.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

// Neither a coordinator's password nor the mail password ever leaves the program in clear: not
// in its output, its messages, its command line or environment. The build holds no password of
// an account that reads any school's data: the shared account's is not in the executable, in
// clear or obfuscated.
class NoSecretsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeSessionShowsNoSecret();
    void executableHoldsNoPlainPassword();

private:
    static QString databasePassword() { return TestServer::sharedAccountPassword(); }
};

namespace {

QStringList g_logged;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_logged << text;
}

// Everything written to the standard output and error, the client libraries' included.
class OutputCapture
{
public:
    OutputCapture()
    {
        m_file.open();
        fflush(stdout);
        fflush(stderr);
        m_out = dup(1);
        m_err = dup(2);
        dup2(m_file.handle(), 1);
        dup2(m_file.handle(), 2);
    }
    QString finish()
    {
        fflush(stdout);
        fflush(stderr);
        dup2(m_out, 1);
        dup2(m_err, 2);
        close(m_out);
        close(m_err);
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_out = -1, m_err = -1;
};

QString procFile(const char *name)
{
    QFile file(QStringLiteral("/proc/self/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    QByteArray content = file.readAll();
    content.replace('\0', '\n');
    return QString::fromUtf8(content);
}

} // namespace

void NoSecretsTest::wholeSessionShowsNoSecret()
{
    const QString dbPassword = databasePassword();
    // The mailbox password is the centre's mail sender's; the program holds none.
    QVERIFY(MailProfile::builtIn().password.isEmpty());
    const QString mailPassword = QString::fromUtf8(configuredMailPassword);
    QVERIFY(dbPassword.size() >= 8);
    QVERIFY(mailPassword.size() >= 8);

    TestServer::createDatabase(QStringLiteral("olimp_nosecrets"));
    TestMode testMode;
    OutputCapture output;
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    // Every category speaks, debug included, so that nothing said anywhere escapes the check.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    {
        // Start-up with the Internet profile dead: a failed connect, shown by the general handler.
        ProgramSession program(TestServer::signInProfiles(QStringLiteral("olimp_nosecrets"), NetIntranet));
        TDataSC &data = *program.dataModule();
        // "Выбор сети": the intranet answers; sign in, and fail once.
        ActionGuard::run([&] { data.changeNET(NetIntranet); });
        ActionGuard::run([&] {
            SignIn::attempt(data, QStringLiteral("koordinator@school1.demo"), QStringLiteral("wrong"));
            SignIn::attempt(data, QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!"));
        });
        // A statement the server refuses, and one on a connection the server dropped.
        ActionGuard::run([&] {
            Statement broken(data);
            broken.setText(QStringLiteral("SELECT `noSuchColumn` FROM `tav_users`"));
            broken.open();
        });
        ActionGuard::run([&] {
            Statement denied(data);
            denied.setText(QStringLiteral("DROP TABLE `tav_users`"));
            denied.exec();
        });
        // Connecting with the right password to a database the account may not use.
        ProfileTable other = TestServer::profiles(QStringLiteral("mysql"));
        TDataSC refused(other);
        ActionGuard::run([&] { refused.changeNET(NetInternet); });
        // Mail with the built-in account to a server that is not there.
        MailProfile mail = MailProfile::builtIn();
        mail.server = QStringLiteral("127.0.0.1");
        mail.port = TestServer::deadPort();
        ActionGuard::run([&] {
            if (!MailSend(mail).send(QStringLiteral("Проверка"), mail.displayName, QStringLiteral("<p>x</p>"),
                                     QStringLiteral("koordinator@school1.demo")))
                Messages::error(QStringLiteral("Письмо не отправлено"));
        });
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    const QString captured = output.finish();

    QStringList texts;
    for (const RecordingMessages::Message &m : testMode.messages.messages)
        texts << m.text;
    // The session did what it should: a failed start, the refusals and the mail failure were said.
    QVERIFY2(texts.size() >= 5, qPrintable(texts.join(QStringLiteral("\n---\n"))));
    const QString everything = texts.join(QLatin1Char('\n')) + g_logged.join(QLatin1Char('\n')) + captured
                               + procFile("cmdline") + procFile("environ");
    QVERIFY(!g_logged.isEmpty());
    QVERIFY2(!everything.contains(dbPassword), "the database password was shown or written");
    QVERIFY2(!everything.contains(QStringLiteral("Demo2026!")), "the coordinator's password was shown or written");
    QVERIFY2(!everything.contains(mailPassword), "the mail password was shown or written");
}

void NoSecretsTest::executableHoldsNoPlainPassword()
{
    QFile program(QStringLiteral(KEVRAN_PROGRAM));
    QVERIFY2(program.open(QIODevice::ReadOnly), KEVRAN_PROGRAM);
    const QByteArray bytes = program.readAll();
    for (const QString &password : {databasePassword(), TestServer::buildValue(QStringLiteral("passwordText")),
                                    QString::fromUtf8(configuredMailPassword)}) {
        QVERIFY(password.size() >= 8);
        QVERIFY(!bytes.contains(password.toUtf8()));
        const QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
        QVERIFY(!bytes.contains(utf16));
    }
}

QTEST_MAIN(NoSecretsTest)
#include "tst_nosecrets.moc"
