#include "ConnectionKiller.h"

#include "TestServer.h"
#include "data/AUnitDataSC.h"

#include <QElapsedTimer>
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
}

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
    QSqlQuery id(m_dataModule.database());
    if (!id.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !id.next())
        qFatal("ConnectionKiller: cannot read the connection id: %s", qPrintable(id.lastError().text()));
    const qlonglong connectionId = id.value(0).toLongLong();
    id.finish();

    QSqlDatabase admin = TestServer::admin();
    QSqlQuery kill(admin);
    if (!kill.exec(QStringLiteral("KILL CONNECTION %1").arg(connectionId)))
        qFatal("ConnectionKiller: KILL failed: %s", qPrintable(kill.lastError().text()));
    // KILL only marks the thread; wait until the server has really let the connection go.
    QElapsedTimer waited;
    waited.start();
    QSqlQuery alive(admin);
    while (waited.elapsed() < 10000) {
        if (alive.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%1").arg(connectionId))
            && alive.next() && alive.value(0).toInt() == 0)
            break;
        QThread::msleep(5);
    }
    m_fired = true;
}
