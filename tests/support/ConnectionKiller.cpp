/*
 * Cuts the data module's database connection at a chosen point, so tests can see how the program
 * copes. The constructor installs a hook that reports each statement's name, and the destructor
 * removes it. Once killAt or killAtStatement arms it, onStatement counts matching statements and
 * calls killNow on the chosen one. killNow kills the connection through the test server's admin
 * connection. For a statement that blocks the program's thread, killWhileTheServerWaits starts a
 * shell that polls until the connection sleeps on the server, then kills it, and waitUntilFired
 * reports whether that shell succeeded.
 */
#include "ConnectionKiller.h"

#include "TestServer.h"
#include "data/AUnitDataSC.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

ConnectionKiller::ConnectionKiller(TDataSC &dataModule) : m_dataModule(dataModule)
{
    m_dataModule.setStatementHook([this](const QString &name) { onStatement(name); });
}

ConnectionKiller::~ConnectionKiller()
{
    m_dataModule.setStatementHook({});
    if (m_outsideKiller && m_outsideKiller->state() != QProcess::NotRunning) {
        m_outsideKiller->kill(); // by its own pid
        m_outsideKiller->waitForFinished();
    }
}

// Occurrence counts from 1: killAt("x", 2) fires on the second statement named x. An empty name
// matches any statement, and occurrence 0 disarms.
void ConnectionKiller::killAt(const QString &statementName, int occurrence)
{
    m_target = statementName;
    m_targetIndex = occurrence;
    m_matches = 0;
    m_fired = false;
    m_seen.clear();
}

void ConnectionKiller::killAtStatement(int n)
{
    killAt(QString(), n);
}

void ConnectionKiller::disarm()
{
    killAt(QString(), 0);
}

qlonglong ConnectionKiller::connectionId() const
{
    QSqlQuery id(m_dataModule.database());
    // Read over the program's own connection, so it has to run before the kill. qFatal ends the
    // test run.
    if (!id.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !id.next())
        qFatal("ConnectionKiller: cannot read the connection id: %s", qPrintable(id.lastError().text()));
    return id.value(0).toLongLong();
}

void ConnectionKiller::killWhileTheServerWaits()
{
    // The program's thread is blocked inside the statement, so the kill comes from a process
    // of its own: the server's client, polling the server's list of sessions.
    const QString client = QStringLiteral("mariadb --no-defaults --socket='%1' -uroot -N -e").arg(TestServer::socket());
    m_outsideKiller = std::make_unique<QProcess>();
    m_outsideKiller->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_outsideKiller->start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("until %1 \"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%2 "
                                           "AND STATE='User sleep'\" | grep -qx 1; do sleep 0.02; done; %1 \"KILL CONNECTION %2\"")
                                .arg(client)
                                .arg(connectionId())});
    if (!m_outsideKiller->waitForStarted())
        qFatal("ConnectionKiller: cannot start the server's client");
}

bool ConnectionKiller::waitUntilFired()
{
    // False if no shell was started, or if it did not finish within 60 seconds.
    if (!m_outsideKiller || !m_outsideKiller->waitForFinished(60000))
        return false;
    // The shell's exit code is that of its last command, the KILL.
    m_fired = m_outsideKiller->exitStatus() == QProcess::NormalExit && m_outsideKiller->exitCode() == 0;
    return m_fired;
}

void ConnectionKiller::onStatement(const QString &name)
{
    m_seen << name;
    if (m_fired || m_targetIndex <= 0)
        return;
    if (!m_target.isEmpty() && name != m_target)
        return;
    if (++m_matches == m_targetIndex)
        killNow();
}

void ConnectionKiller::killNow()
{
    const qlonglong connectionId = this->connectionId();
    QSqlDatabase admin = TestServer::admin();
    QSqlQuery kill(admin);
    if (!kill.exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId)))
        qFatal("ConnectionKiller: KILL failed: %s", qPrintable(kill.lastError().text()));
    // KILL only marks the thread; wait until the server has really let the connection go.
    QElapsedTimer waited;
    waited.start();
    QSqlQuery alive(admin);
    // Bounded at 10 seconds; m_fired is set afterwards even if the session still shows.
    while (waited.elapsed() < 10000) {
        if (alive.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1").arg(connectionId))
            && alive.next() && alive.value(0).toInt() == 0)
            break;
        QThread::msleep(5);
    }
    m_fired = true;
}
