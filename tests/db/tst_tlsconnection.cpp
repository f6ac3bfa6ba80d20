/*
 * Checks how TDataSC connects over TLS. The encrypted cases use the shared test database; the
 * refusal cases use a second server of the test's own, started by scripts/db-server.sh in a
 * temporary directory, whose certificate the refusedServers rows swap. initTestCase starts and
 * loads that server, creates the program's user and three bad certificates, and keeps the working
 * pair as good-cert.pem and good-key.pem so it can be put back. Refusals are observed through
 * refusal(), which catches the AppError from changeNET and counts connectionChanged signals.
 */
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// TLS to the database server: the program's own path is encrypted, and a server that cannot
// show the right certificate, or offers no TLS while it is required, or does not answer, is
// refused with a Russian message and a red lamp before the password hash is sent.
class TlsConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sessionIsEncrypted_data();
    void sessionIsEncrypted();
    void refusedServers_data();
    void refusedServers();
    void silentServerTimesOut();
    void defaultBuildChecksTheCertificate();

private:
    static void script(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    static void rootSql(const QString &dir, const QString &sql);
    ProfileTable ownProfiles(const QString &host = QStringLiteral("127.0.0.1")) const;
    static QString refusal(TDataSC &dataModule, bool *lampRed);

    QTemporaryDir m_own; // a server of this test, whose certificate the test changes
    // Stays zero until initTestCase picks a port; cleanupTestCase stops the own server only when
    // it is set.
    int m_ownPort = 0;
};

// Runs the server script with the given arguments and environment, waiting up to two minutes. A
// timeout, a crash or a non-zero exit fails the test, with the arguments and the script's merged
// output in the message.
void TlsConnectionTest::script(const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"), arguments);
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromUtf8(process.readAll())));
}

// Runs one statement as root with the mariadb client over the own server's socket in dir.
// --no-defaults keeps any option file on the machine from changing the connection.
void TlsConnectionTest::rootSql(const QString &dir, const QString &sql)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + dir + QStringLiteral("/sock"),
                                             QStringLiteral("-uroot"), QStringLiteral("-e"), sql});
    QVERIFY(client.waitForFinished(30000));
    QVERIFY2(client.exitCode() == 0, client.readAll().constData());
}

void TlsConnectionTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_tls"));
    QVERIFY(m_own.isValid());
    m_ownPort = TestServer::listenPort();
    script({QStringLiteral("start"), m_own.path(), QString::number(m_ownPort)});
    script({QStringLiteral("load"), m_own.path(), QStringLiteral("olimp")});
    // Creates the program's account on the own server with rights on olimp.*, from the settings
    // file named by KEVRAN_DB_JSON.
    script({QStringLiteral("user"), m_own.path(), QStringLiteral(KEVRAN_DB_JSON), QStringLiteral("olimp.*")});
    // Makes the three bad certificates. refusedServers later copies them from
    // tls-<kind>/server-cert.pem and tls-<kind>/server-key.pem.
    for (const char *kind : {"wrongca", "expired", "wronghost"})
        script({QStringLiteral("cert"), m_own.path(), QString::fromLatin1(kind)});
    // Copies the server's working pair, because refusedServers overwrites server-cert.pem and
    // server-key.pem and puts 'good' back from these copies.
    QFile::copy(m_own.path() + QStringLiteral("/tls/server-cert.pem"), m_own.path() + QStringLiteral("/tls/good-cert.pem"));
    QFile::copy(m_own.path() + QStringLiteral("/tls/server-key.pem"), m_own.path() + QStringLiteral("/tls/good-key.pem"));
}

void TlsConnectionTest::cleanupTestCase()
{
    if (m_ownPort)
        script({QStringLiteral("stop"), m_own.path()});
}

ProfileTable TlsConnectionTest::ownProfiles(const QString &host) const
{
    ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp"));
    profiles[NetInternet][ItemServer] = QStringLiteral("Server=") + host;
    profiles[NetInternet][ItemPort] = QStringLiteral("Port=%1").arg(m_ownPort);
    return profiles;
}

// Tries to connect and returns the AppError message, which is empty if nothing was thrown. lampRed
// is set only when the module ends up unconnected and connectionChanged fired exactly once, with
// false.
QString TlsConnectionTest::refusal(TDataSC &dataModule, bool *lampRed)
{
    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    QString message;
    try {
        dataModule.changeNET(NetInternet);
    } catch (const AppError &e) {
        message = e.message();
    }
    *lampRed = !dataModule.isConnected() && lamp.size() == 1 && !lamp.at(0).at(0).toBool();
    return message;
}

void TlsConnectionTest::sessionIsEncrypted_data()
{
    QTest::addColumn<bool>("verify");
    QTest::newRow("built-in settings: TLS when the server offers it") << false;
    QTest::newRow("certificate checked against the authority") << true;
}

// Runs against the shared server. With the built-in settings TLS is used when offered; with
// verifyingTls the certificate is also checked. Both must give a cipher.
void TlsConnectionTest::sessionIsEncrypted()
{
    QFETCH(bool, verify);
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_tls")));
    if (verify)
        dataModule.setTls(TestServer::verifyingTls());
    QVERIFY(dataModule.changeNET(NetInternet));
    QSqlQuery status(dataModule.database());
    QVERIFY(status.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")) && status.next());
    // Ssl_cipher is empty on a plain session, so a non-empty value proves TLS. sessionCipher must
    // report the same cipher the server sees.
    QVERIFY2(!status.value(1).toString().isEmpty(), "the connection is plain text");
    QCOMPARE(dataModule.sessionCipher(), status.value(1).toString());
}

void TlsConnectionTest::refusedServers_data()
{
    QTest::addColumn<QString>("certificate"); // the server's: good, wrongca, expired, wronghost; "" = no TLS
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QString>("expected"); // empty: connects
    // The rows go good, then three bad certificates, then three without TLS. Certificate swaps
    // happen live, and only the switch to no TLS needs a restart.
    QTest::newRow("right certificate") << "good" << true << true << "";
    QTest::newRow("certificate of another authority") << "wrongca" << true << true
                                                      << "подписан не тем удостоверяющим центром";
    QTest::newRow("expired certificate") << "expired" << true << true << "срок действия сертификата сервера истёк";
    QTest::newRow("certificate of another host") << "wronghost" << true << true << "сертификат выдан не серверу «127.0.0.1»";
    // With TLS not required and no CA file given, a certificate from another authority is accepted
    // and the session is still encrypted.
    QTest::newRow("another authority, not checked: still encrypted") << "wrongca" << false << false << "";
    QTest::newRow("no TLS while required") << "" << true << false << "не предлагает защищённое соединение (TLS)";
    QTest::newRow("no TLS while certificate checked") << "" << true << true << "не предлагает защищённое соединение (TLS)";
    QTest::newRow("no TLS, not required: plain text") << "" << false << false << "";
}

void TlsConnectionTest::refusedServers()
{
    QFETCH(QString, certificate);
    QFETCH(bool, required);
    QFETCH(bool, verify);
    QFETCH(QString, expected);

    // Moving between two certificates replaces the files and reloads them with FLUSH SSL. Moving
    // to or from no TLS stops the server and starts it again, with KEVRAN_DB_TLS=off when TLS is
    // to be off.
    const QString dir = m_own.path();
    // Static, so it survives from one data row to the next. It starts as good because initTestCase
    // left the server on that certificate.
    static QString running = QStringLiteral("good"); // what the own server runs with now
    if (certificate != running) {
        const bool restart = certificate.isEmpty() || running.isEmpty();
        if (restart)
            script({QStringLiteral("stop"), dir});
        if (!certificate.isEmpty()) {
            // 'good' comes from tls/good-cert.pem and tls/good-key.pem; any other kind comes from
            // its own folder, e.g. tls-expired/server-cert.pem for expired.
            const QString from = certificate == QLatin1String("good") ? dir + QStringLiteral("/tls/good")
                                                                      : dir + QStringLiteral("/tls-") + certificate + QStringLiteral("/server");
            // Removed first, because QFile::copy does not overwrite an existing file.
            QFile::remove(dir + QStringLiteral("/tls/server-cert.pem"));
            QFile::remove(dir + QStringLiteral("/tls/server-key.pem"));
            QVERIFY(QFile::copy(from + QStringLiteral("-cert.pem"), dir + QStringLiteral("/tls/server-cert.pem")));
            QVERIFY(QFile::copy(from + QStringLiteral("-key.pem"), dir + QStringLiteral("/tls/server-key.pem")));
        }
        if (restart) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (certificate.isEmpty())
                env.insert(QStringLiteral("KEVRAN_DB_TLS"), QStringLiteral("off"));
            script({QStringLiteral("start"), dir, QString::number(m_ownPort)}, env);
            // The account may log in without TLS only on the plain server.
            script({QStringLiteral("user"), dir, QStringLiteral(KEVRAN_DB_JSON), QStringLiteral("olimp.*")}, env);
        } else {
            rootSql(dir, QStringLiteral("FLUSH SSL"));
        }
        // Updated only after the switch, so the next row compares against what the server now
        // runs.
        running = certificate;
    }

    TDataSC dataModule(ownProfiles());
    TlsSettings tls;
    tls.required = required;
    // Without verify no CA file is set, so the certificate is not checked against an authority.
    if (verify)
        tls.caFile = dir + QStringLiteral("/tls/ca.pem");
    dataModule.setTls(tls);
    bool lampRed = false;
    const QString message = refusal(dataModule, &lampRed);
    // An empty expected message means the connection must succeed, and sessionCipher must be empty
    // exactly when the server offers no TLS.
    if (expected.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QVERIFY(dataModule.isConnected());
        QCOMPARE(dataModule.sessionCipher().isEmpty(), certificate.isEmpty());
        return;
    }
    QVERIFY2(message.contains(expected), qPrintable(message));
    // Every refusal must also say that no password was sent to the server, and the lamp must turn
    // red.
    QVERIFY2(message.contains(QStringLiteral("Пароль на сервер не передавался")), qPrintable(message));
    QVERIFY(lampRed);
}

void TlsConnectionTest::silentServerTimesOut()
{
    // A port that accepts and never says a word, like a server too busy to answer.
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Binding to port 0 lets the system choose a free port. Accepted sockets are kept in a list,
    // so they stay open and the client waits for a greeting that never comes.
    listener.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QStringLiteral("import socket,sys,time\n"
                                                         "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen(5)\n"
                                                         "print(s.getsockname()[1], flush=True)\n"
                                                         "c=[]\n"
                                                         "while True: c.append(s.accept())\n")});
    QVERIFY(listener.waitForReadyRead(10000));
    // The listener prints its port as its first line; for example "41235\n" becomes 41235.
    const int port = listener.readLine().trimmed().toInt();
    QVERIFY(port > 0);

    ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp_tls"));
    profiles[NetInternet][ItemPort] = QStringLiteral("Port=%1").arg(port);
    TDataSC dataModule(profiles);
    bool lampRed = false;
    const QString message = refusal(dataModule, &lampRed);
    // Killed only after the attempt, so the connection stayed open for the whole timeout.
    listener.kill();
    listener.waitForFinished();
    QVERIFY2(message.startsWith(QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n")),
             qPrintable(message));
    // Besides the fixed English first line, the message must give the timeout in seconds, taken
    // from TDataSC::connectTimeoutSeconds.
    QVERIFY2(message.contains(QStringLiteral("не ответил за %1 с").arg(TDataSC::connectTimeoutSeconds)), qPrintable(message));
    QVERIFY(lampRed);
}

void TlsConnectionTest::defaultBuildChecksTheCertificate()
{
    // A build with no TLS settings requires TLS and checks the certificate against the system's
    // authorities: the test server's, signed by an authority made for this run, is refused
    // before any login data is sent.
    const TlsSettings defaults = TlsSettings::compiledIn();
    // The compiled-in settings must demand TLS and name no CA file of their own.
    QVERIFY(defaults.mustHaveTls());
    QVERIFY(defaults.caFile.isEmpty());
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_tls")));
    dataModule.setTls(defaults);
    // The refusal shows as a thrown AppError, not as a false return, and the module stays
    // unconnected.
    QVERIFY_THROWS_EXCEPTION(AppError, dataModule.changeNET(NetInternet));
    QVERIFY(!dataModule.isConnected());
}

QTEST_GUILESS_MAIN(TlsConnectionTest)
#include "tst_tlsconnection.moc"
