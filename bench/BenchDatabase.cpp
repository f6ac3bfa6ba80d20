#include "BenchDatabase.h"

#include <QFile>
#include <QProcess>

QString BenchDatabase::runScript(const QStringList &arguments)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"), arguments);
    script.waitForFinished(120000);
    return QString::fromUtf8(script.readAllStandardOutput());
}

BenchDatabase::BenchDatabase()
{
    m_env = m_work.filePath(QStringLiteral("db.env"));
    const QString json = QStringLiteral(KEVRAN_BINARY_DIR "/db-connection.json");
    runScript({QStringLiteral("test-start"), m_env, json});
    QFile file(m_env);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString dir;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("port=")))
            m_port = line.mid(5);
        if (line.startsWith(QLatin1String("dir=")))
            dir = line.mid(4);
    }
    runScript({QStringLiteral("load"), dir, QStringLiteral("olimp")});
    runScript({QStringLiteral("user"), dir, json, QStringLiteral("olimp.*")});
}

BenchDatabase::~BenchDatabase()
{
    runScript({QStringLiteral("test-stop"), m_env});
}

ProfileTable BenchDatabase::profiles() const
{
    ProfileTable table = builtInProfiles();
    table[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1");
    table[NetInternet][ItemPort] = QStringLiteral("Port=") + m_port;
    return table;
}
