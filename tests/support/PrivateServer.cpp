#include "PrivateServer.h"

#include "TestServer.h"

#include <QProcess>

PrivateServer::PrivateServer(const QString &database)
    : m_database(database), m_port(TestServer::deadPort())
{
    if (!m_dir.isValid())
        qFatal("No temporary folder for a private MariaDB server");
    start();
    script({QStringLiteral("load"), m_dir.path(), m_database});
    script({QStringLiteral("user"), m_dir.path(), QStringLiteral(KEVRAN_DB_CONNECTION_JSON),
            QStringLiteral("`%1`.*").arg(m_database)});
}

PrivateServer::~PrivateServer()
{
    stop();
}

void PrivateServer::start()
{
    if (m_running)
        return;
    script({QStringLiteral("start"), m_dir.path(), QString::number(m_port)});
    m_running = true;
}

void PrivateServer::stop()
{
    if (!m_running)
        return;
    script({QStringLiteral("stop"), m_dir.path()});
    m_running = false;
}

ProfileTable PrivateServer::profiles() const
{
    ProfileTable table = builtInProfiles();
    for (int profile = 0; profile < 2; ++profile) {
        table[profile][ItemServer] = QStringLiteral("Server=127.0.0.1");
        table[profile][ItemDatabase] = QStringLiteral("Database=") + m_database;
        table[profile][ItemPort] = QStringLiteral("Port=%1").arg(m_port);
    }
    return table;
}

void PrivateServer::script(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"), arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("db-server.sh %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), process.readAll().constData());
}
