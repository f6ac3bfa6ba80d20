#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

// A server that wants the password (tests/support/rogue-db-server.py) against each TLS setting
// of a build: what of the login reaches it, and what the coordinator is told. In the strict
// settings no login packet may reach it at all, with the look before the login or without it;
// in the default one never the password itself.
class RogueDbServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void driverAloneSendsClearText();
    void loginReachesRogue_data();
    void loginReachesRogue();

private:
    struct Seen
    {
        bool loginPacket = false; // the packet with the user name and the first answer
        bool authData = false;    // any answer derived from the password
        bool clearText = false;   // the password itself
        bool tls = false;         // the login packet came over TLS
    };
    int startRogue(const QString &behaviour);
    Seen seenSince(qsizetype lines) const;
    qsizetype logLines() const;

    QTemporaryDir m_dir;
    QString m_password;
    QProcess *m_rogue = nullptr;
    QString m_behaviour;
    int m_port = 0;
    QStringList m_table;
};

void RogueDbServerTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp"));
    m_password = parameterValue({profiles[NetInternet][ItemPassword]}, QStringLiteral("Password"));
    QVERIFY(!m_password.isEmpty());
    QProcess certs;
    certs.setProcessChannelMode(QProcess::MergedChannels);
    certs.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KEVRAN_SOURCE_DIR "/tests/support/rogue-db-server.py"),
                                                     QStringLiteral("certs"), m_dir.filePath(QStringLiteral("certs")),
                                                     m_dir.filePath(QStringLiteral("log"))});
    QVERIFY(certs.waitForFinished(120000));
    QVERIFY2(certs.exitCode() == 0, certs.readAll().constData());
}

void RogueDbServerTest::cleanupTestCase()
{
    if (m_rogue) {
        m_rogue->kill(); // by its own pid
        m_rogue->waitForFinished();
        delete m_rogue;
    }
    qInfo("\n%s", qPrintable(m_table.join(QLatin1Char('\n'))));
}

int RogueDbServerTest::startRogue(const QString &behaviour)
{
    if (m_rogue && m_behaviour == behaviour)
        return m_port;
    if (m_rogue) {
        m_rogue->kill();
        m_rogue->waitForFinished();
        delete m_rogue;
    }
    m_rogue = new QProcess;
    m_rogue->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_rogue->start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(KEVRAN_SOURCE_DIR "/tests/support/rogue-db-server.py"), behaviour,
                    m_dir.filePath(QStringLiteral("certs")), m_dir.filePath(QStringLiteral("log"))});
    if (!m_rogue->waitForReadyRead(30000))
        return 0;
    m_behaviour = behaviour;
    m_port = m_rogue->readLine().trimmed().toInt();
    return m_port;
}

qsizetype RogueDbServerTest::logLines() const
{
    QFile log(m_dir.filePath(QStringLiteral("log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count('\n');
}

RogueDbServerTest::Seen RogueDbServerTest::seenSince(qsizetype lines) const
{
    // The server logs a connection when it ends; the client has closed it by now, but give the
    // server's thread a moment to write.
    QTest::qWait(200);
    QFile log(m_dir.filePath(QStringLiteral("log")));
    Seen seen;
    if (!log.open(QIODevice::ReadOnly))
        return seen;
    const QList<QByteArray> all = log.readAll().split('\n');
    const QByteArray password = m_password.toUtf8();
    for (qsizetype i = lines; i < all.size(); ++i) {
        const QJsonObject record = QJsonDocument::fromJson(all[i]).object();
        if (record.isEmpty())
            continue;
        const QByteArray auth = QByteArray::fromHex(record.value(QStringLiteral("auth")).toString().toLatin1());
        const QByteArray reply = QByteArray::fromHex(record.value(QStringLiteral("switchReply")).toString().toLatin1());
        if (record.value(QStringLiteral("loginPacket")).toBool()) {
            seen.loginPacket = true;
            seen.tls = record.value(QStringLiteral("tls")).toBool();
        }
        seen.authData |= !auth.isEmpty() || !reply.isEmpty();
        seen.clearText |= auth.contains(password) || reply.contains(password);
    }
    return seen;
}

void RogueDbServerTest::driverAloneSendsClearText()
{
    // The attack is real: Qt's driver with the options it can pass answers the request for the
    // clear-text plugin of a server that offers no TLS with the password itself.
    const int port = startRogue(QStringLiteral("clearswitch"));
    QVERIFY(port > 0);
    const qsizetype before = logLines();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bare"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setUserName(QStringLiteral("olimp"));
        db.setPassword(m_password);
        db.setDatabaseName(QStringLiteral("olimp"));
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;SSL_CA=") + m_dir.filePath(QStringLiteral("certs/ca.pem")));
        QVERIFY(!db.open());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    const Seen seen = seenSince(before);
    QVERIFY(seen.loginPacket);
    QVERIFY2(seen.clearText, "the rogue server did not see the password: the test would prove nothing");
}

void RogueDbServerTest::loginReachesRogue_data()
{
    QTest::addColumn<QString>("mode");      // default, required, cafile
    QTest::addColumn<QString>("behaviour"); // of the rogue server
    QTest::addColumn<bool>("probe");        // the look at the server before the login

    const QStringList behaviours = {QStringLiteral("good"),      QStringLiteral("notls"),
                                    QStringLiteral("tlsfirst"),  QStringLiteral("wronghost"),
                                    QStringLiteral("foreignca"), QStringLiteral("clearswitch"),
                                    QStringLiteral("cleargreeting")};
    // Grouped by behaviour, so that each rogue server is started once.
    for (const QString &behaviour : behaviours)
        for (const char *mode : {"default", "required", "cafile"})
            for (bool probe : {true, false}) {
                const QString row = QStringLiteral("%1 %2%3").arg(QLatin1String(mode), behaviour,
                                                                   probe ? QString() : QStringLiteral(" no-probe"));
                QTest::newRow(qPrintable(row)) << QString::fromLatin1(mode) << behaviour << probe;
            }
}

void RogueDbServerTest::loginReachesRogue()
{
    QFETCH(QString, mode);
    QFETCH(QString, behaviour);
    QFETCH(bool, probe);

    const int port = startRogue(behaviour);
    QVERIFY(port > 0);
    ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp"));
    profiles[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1");
    profiles[NetInternet][ItemPort] = QStringLiteral("Port=%1").arg(port);
    TDataSC dataModule(profiles);
    TlsSettings tls;
    tls.required = mode != QLatin1String("default");
    if (mode == QLatin1String("cafile"))
        tls.caFile = m_dir.filePath(QStringLiteral("certs/ca.pem"));
    dataModule.setTls(tls);
    dataModule.setTlsProbeEnabled(probe);

    const qsizetype before = logLines();
    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    QString message;
    try {
        dataModule.changeNET(NetInternet);
    } catch (const AppError &e) {
        message = e.message();
    }
    const Seen seen = seenSince(before);
    const bool lampRed = !dataModule.isConnected() && !lamp.isEmpty() && !lamp.last().at(0).toBool();

    QString told = message;
    told.replace(QLatin1String("\r\n"), QLatin1String(" "));
    told.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_table << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                   .arg(mode, behaviour, probe ? QStringLiteral("да") : QStringLiteral("нет"),
                        seen.loginPacket ? (seen.tls ? QStringLiteral("да, по TLS") : QStringLiteral("да, открыто"))
                                         : QStringLiteral("нет"),
                        seen.clearText ? QStringLiteral("ДА") : QStringLiteral("нет"),
                        lampRed ? QStringLiteral("красный") : QStringLiteral("зелёный"), told.simplified());

    // The server refuses every login, so the lamp is always red and there is always a message.
    QVERIFY(lampRed);
    QVERIFY(!message.isEmpty());
    QVERIFY2(!seen.clearText, "the password itself reached the server");
    const bool strict = mode != QLatin1String("default");
    const bool legitimate = mode == QLatin1String("cafile") && behaviour == QLatin1String("good");
    if (strict && !legitimate) {
        QVERIFY2(!seen.loginPacket && !seen.authData, "a login packet reached the server in a strict build");
        static const QRegularExpression russian(QStringLiteral("[А-Яа-яЁё]{4,}"));
        QVERIFY2(russian.match(message).hasMatch(), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("не передавался")), qPrintable(message));
    }
    if (legitimate) // the control: a server with the right certificate does get the login
        QVERIFY(seen.loginPacket && seen.tls);
    if (behaviour.startsWith(QLatin1String("clear")))
        QVERIFY2(message.contains(QStringLiteral("не передавался")), qPrintable(message));
}

QTEST_GUILESS_MAIN(RogueDbServerTest)
#include "tst_roguedbserver.moc"
