/*
 * Runs a MariaDB server of its own through scripts/db-server.sh, one subcommand per call, with all
 * its data in a temporary folder. The constructor picks a port and starts the server, trying up to
 * three times. It then loads the named database and creates the shared account, with rights on
 * that database alone. stop() and start() switch the server off and on again on the same port and
 * folder, and m_running keeps a second call from doing anything. Any failed script aborts the test
 * process with the script's output.
 */
#include "PrivateServer.h"

#include "TestServer.h"

#include <QProcess>

PrivateServer::PrivateServer(const QString &database)
    : m_database(database)
{
    if (!m_dir.isValid())
        qFatal("No temporary folder for a private MariaDB server");
    // Another test's server may take the port between the check and the start: try another.
    for (int attempt = 1; !m_running; ++attempt) {
        m_port = TestServer::listenPort();
        if (runScript({QStringLiteral("start"), m_dir.path(), QString::number(m_port)}))
            m_running = true;
        else if (attempt == 3)
            qFatal("db-server.sh start failed three times: %s", m_lastOutput.constData());
    }
    script({QStringLiteral("load"), m_dir.path(), m_database});
    // The grant pattern quotes the database name: for database demo it is `demo`.*.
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
    // The same port and folder as in the constructor are used, so profiles() taken earlier still
    // point at the server.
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
    // Only the user, password, server, database and port of profiles 0 and 1 are replaced; every
    // other item keeps its built-in value.
    for (int profile = 0; profile < 2; ++profile) {
        table[profile][ItemUser] = QStringLiteral("User_Name=olimp");
        table[profile][ItemPassword] = QStringLiteral("Password=") + TestServer::sharedAccountPassword();
        table[profile][ItemServer] = QStringLiteral("Server=127.0.0.1");
        table[profile][ItemDatabase] = QStringLiteral("Database=") + m_database;
        table[profile][ItemPort] = QStringLiteral("Port=%1").arg(m_port);
    }
    return table;
}

bool PrivateServer::runScript(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"), arguments);
    // A run counts as done only if it ends within five minutes, exits normally and returns code 0;
    // its merged output is kept for the abort message.
    const bool done = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    m_lastOutput = process.readAll();
    return done;
}

void PrivateServer::script(const QStringList &arguments)
{
    if (!runScript(arguments))
        qFatal("db-server.sh %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), m_lastOutput.constData());
}
