#include "BenchDatabase.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

QString BenchDatabase::runScript(const QStringList &arguments)
{
    QProcess script;
    // The server's temporary tables go into a folder of the benchmark's own, which nothing else
    // on the machine cleans up under it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QDir(m_work.path()).mkpath(QStringLiteral("tmp"));
    environment.insert(QStringLiteral("TMPDIR"), m_work.filePath(QStringLiteral("tmp")));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"), arguments);
    script.waitForFinished(120000);
    return QString::fromUtf8(script.readAllStandardOutput());
}

BenchDatabase::BenchDatabase()
{
    m_env = m_work.filePath(QStringLiteral("db.env"));
    const QString json = QStringLiteral(KEVRAN_BINARY_DIR "/db-connection.json");
    // Servers started side by side may pick the same free port; a second try takes another.
    for (int attempt = 0; attempt < 2 && !QFile::exists(m_env); ++attempt)
        runScript({QStringLiteral("test-start"), m_env, json});
    QFile file(m_env);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString port;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("port=")))
            port = line.mid(5);
        if (line.startsWith(QLatin1String("dir=")))
            m_dir = line.mid(4);
    }
    runScript({QStringLiteral("load"), m_dir, QStringLiteral("olimp")});
    runScript({QStringLiteral("user"), m_dir, json, QStringLiteral("olimp.*")});
    m_port = port;
}

BenchDatabase::~BenchDatabase()
{
    if (QSqlDatabase::contains(QStringLiteral("bench-admin")))
        QSqlDatabase::database(QStringLiteral("bench-admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    runScript({QStringLiteral("test-stop"), m_env});
}

ProfileTable BenchDatabase::profiles() const
{
    ProfileTable table = builtInProfiles();
    table[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1");
    table[NetInternet][ItemPort] = QStringLiteral("Port=") + m_port;
    return table;
}

TlsSettings BenchDatabase::tls() const
{
    TlsSettings tls;
    tls.required = true;
    tls.caFile = m_dir + QStringLiteral("/tls/ca.pem");
    return tls;
}

QSqlDatabase BenchDatabase::admin()
{
    const QString name = QStringLiteral("bench-admin");
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (db.isOpen())
        return db;
    db.setUserName(QStringLiteral("root"));
    db.setDatabaseName(QStringLiteral("olimp"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_dir + QStringLiteral("/sock"));
    if (!db.open())
        std::fprintf(stderr, "cannot connect as the server's administrator: %s\n", qPrintable(db.lastError().text()));
    return db;
}

bool BenchDatabase::prepare(const std::function<bool()> &fill)
{
    QSqlDatabase db = admin();
    if (!db.isOpen() || !db.transaction())
        return false;
    if (!fill()) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool BenchDatabase::exec(const QString &text)
{
    QSqlQuery query(admin());
    if (!query.exec(text)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastError().text()), qPrintable(text.left(300)));
        return false;
    }
    return true;
}

bool BenchDatabase::connect(TDataSC &dataModule)
{
    dataModule.setTls(tls());
    try {
        if (!dataModule.changeNET(NetInternet)) {
            std::fputs("the data module did not connect\n", stderr);
            return false;
        }
    } catch (const AppError &error) {
        std::fprintf(stderr, "the data module did not connect: %s\n", qPrintable(error.message()));
        return false;
    }
    if (dataModule.sessionCipher().isEmpty()) {
        std::fputs("the data module is connected without TLS\n", stderr);
        return false;
    }
    return true;
}
