/*
 * Starts throwaway database and file servers for benchmarks by running the project's shell
 * scripts, then gives the benchmark an administrator connection and a connected data module on
 * them. ServerScript runs a script with TMPDIR pointed inside its own temporary folder, and reads
 * the key=value file that "test-start" writes to learn the port and folders. BenchDatabase starts
 * db-server.sh, loads the olimp database and grants the shared account, and only then records the
 * port that isRunning checks. Rows are added through admin() inside prepare(); what is measured
 * runs through the TDataSC that program() owns until the destructor stops the server.
 */
#include "BenchDatabase.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

// m_work is declared before m_env, so the temporary folder exists when m_env takes a path inside
// it.
ServerScript::ServerScript(const char *script)
    : m_script(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/") + QLatin1String(script))
    , m_env(m_work.filePath(QStringLiteral("server.env")))
{
}

// Standard error is forwarded to this process's stderr so a failing script still reports its
// reason; only standard output is captured and returned.
QString ServerScript::run(const QStringList &arguments)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tmp folder must exist before TMPDIR points at it, or the script's temporary files would
    // have nowhere to go.
    QDir(m_work.path()).mkpath(QStringLiteral("tmp"));
    environment.insert(QStringLiteral("TMPDIR"), m_work.filePath(QStringLiteral("tmp")));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(m_script, arguments);
    // Waits at most 120000 ms, two minutes; whatever the script printed by then is returned.
    script.waitForFinished(120000);
    return QString::fromUtf8(script.readAllStandardOutput());
}

QHash<QString, QString> ServerScript::start(const QStringList &arguments)
{
    // Servers started side by side may pick the same free port; a second try takes another.
    for (int attempt = 0; attempt < 2 && !QFile::exists(m_env); ++attempt)
        run(QStringList{QStringLiteral("test-start"), m_env} + arguments);
    QHash<QString, QString> description;
    QFile file(m_env);
    // When no description file appeared after both tries, the hash is empty; callers read the
    // missing "port" as "did not start".
    if (!file.open(QIODevice::ReadOnly))
        return description;
    // Each line is split at its first '='. "port=3307" gives key "port" and value "3307", and a
    // value may itself contain '='. Lines with no '=', lines starting with '=' and the empty line
    // after a final newline are skipped. A repeated key keeps its last value.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            description.insert(line.left(equals), line.mid(equals + 1));
    }
    return description;
}

void ServerScript::stop()
{
    // The script finds the server to stop from the same description file that start() read.
    run({QStringLiteral("test-stop"), m_env});
}

BenchDatabase::BenchDatabase()
    : m_script("db-server.sh")
{
    const QString json = QStringLiteral(KEVRAN_BINARY_DIR "/db-connection.json");
    const QHash<QString, QString> description = m_script.start({json});
    // m_dir is needed by admin() and tls(), so it is taken even before the port is checked.
    m_dir = description.value(QStringLiteral("dir"));
    if (description.value(QStringLiteral("port")).isEmpty()) {
        std::fputs("could not start MariaDB for the benchmark\n", stderr);
        return;
    }
    // The outputs of the load and grant runs are not checked. Setting m_port only after they
    // return keeps isRunning false whenever start gave no port.
    m_script.run({QStringLiteral("load"), m_dir, QStringLiteral("olimp")});
    m_script.run({QStringLiteral("user"), m_dir, json, QStringLiteral("olimp.*")});
    m_port = description.value(QStringLiteral("port"));
}

BenchDatabase::~BenchDatabase()
{
    // The data module's connection is dropped first, while the server still answers. Then the
    // named admin connection is closed and removed before the script stops the server.
    m_program.reset();
    if (QSqlDatabase::contains(QStringLiteral("bench-admin")))
        QSqlDatabase::database(QStringLiteral("bench-admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    m_script.stop();
}

namespace {

// The benchmarks' servers carry certificates made for them, which no build knows: a benchmark
// that does not connect through BenchDatabase::connect (which checks the certificate) takes the
// server's TLS as it comes.
const bool g_anyTls = [] {
    TlsSettings any;
    any.required = false;
    TlsSettings::overrideBuiltIn(any);
    return true;
}();

// The shared account `olimp` the scripts create on the benchmarks' servers, on the tables
// themselves: its password as db-server.sh derives it from the build's values.
QString sharedAccountPassword()
{
    // An unreadable or missing file gives an empty password.
    QFile file(QStringLiteral(KEVRAN_BINARY_DIR "/db-connection.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    // The password is the result of DEcryptText on the file's "passwordText" value, with its
    // "passwordKey" value as the integer key.
    return DEcryptText(json.value(QStringLiteral("passwordText")).toString(), json.value(QStringLiteral("passwordKey")).toInt());
}

} // namespace

ProfileTable BenchDatabase::loopbackProfiles(const QString &port, const QString &database)
{
    ProfileTable table = builtInProfiles();
    for (ProfileRow &row : table) {
        row[ItemUser] = QStringLiteral("User_Name=olimp");
        row[ItemPassword] = QStringLiteral("Password=") + sharedAccountPassword();
        row[ItemDatabase] = QStringLiteral("Database=olimp");
    }
    table[NetInternet][ItemServer] = QStringLiteral("Server=127.0.0.1");
    table[NetInternet][ItemPort] = QStringLiteral("Port=") + port;
    if (!database.isEmpty())
        table[NetInternet][ItemDatabase] = QStringLiteral("Database=") + database;
    return table;
}

TlsSettings BenchDatabase::verifiedTls(const QString &caFile)
{
    TlsSettings tls;
    tls.required = true;
    tls.caFile = caFile;
    return tls;
}

void BenchDatabase::noRegion(const QString &port, const QString &reason)
{
    std::fprintf(stderr, "no regional database on port %s (scripts/region-db.sh start DIR %s): %s\n", qPrintable(port),
                 qPrintable(port), qPrintable(reason));
}

// The connection is looked up by name, so every call, and prepare's transaction, shares one
// session. database(name, false) does not open it, and an open one is returned as is. Otherwise it
// opens as root, with no password set, over the Unix socket in the server's folder. On failure the
// closed connection is returned, and callers see the error when they check isOpen or run a query.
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

// fill's exec() and batch() calls go through admin(), the same connection, so they all fall inside
// this transaction. The commit's own result decides the return value.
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
        // Only the first 300 characters of the statement are printed with the error.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastError().text()), qPrintable(text.left(300)));
        return false;
    }
    return true;
}

// Each list holds one positional placeholder's values for every row. For example, "INSERT INTO t
// VALUES (?,?)" with {{1,2,3},{"a","b","c"}} inserts three rows, (1,"a"), (2,"b") and (3,"c").
bool BenchDatabase::batch(const QString &text, const QList<QVariantList> &columns)
{
    QSqlQuery query(admin());
    query.prepare(text);
    for (const QVariantList &values : columns)
        query.addBindValue(values);
    if (!query.execBatch()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastError().text()), qPrintable(text.left(300)));
        return false;
    }
    return true;
}

bool BenchDatabase::connect(TDataSC &dataModule)
{
    // TLS has to be set before changeNET connects.
    dataModule.setTls(tls());
    try {
        // A false return and an AppError both count as not connected.
        if (!dataModule.changeNET(NetInternet)) {
            std::fputs("the data module did not connect\n", stderr);
            return false;
        }
    } catch (const AppError &error) {
        std::fprintf(stderr, "the data module did not connect: %s\n", qPrintable(error.message()));
        return false;
    }
    // An empty session cipher means the connection was made without TLS, which is rejected here.
    if (dataModule.sessionCipher().isEmpty()) {
        std::fputs("the data module is connected without TLS\n", stderr);
        return false;
    }
    return true;
}

// A module that fails to connect is destroyed here and m_program is left as it was. On success it
// replaces any earlier module, so a pointer returned by an earlier call is no longer valid.
TDataSC *BenchDatabase::program(const char *rows, const std::function<bool()> &fill)
{
    if (!isRunning())
        return nullptr;
    if (!prepare(fill)) {
        std::fprintf(stderr, "could not add %s\n", rows);
        return nullptr;
    }
    auto dataModule = std::make_unique<TDataSC>(profiles());
    if (!connect(*dataModule))
        return nullptr;
    m_program = std::move(dataModule);
    return m_program.get();
}

// The content tool's path is passed to the script as its argument. The root is read even when no
// port came back.
BenchFileServer::BenchFileServer(const QString &contentTool)
    : m_script("file-server.sh")
{
    const QHash<QString, QString> description = m_script.start({contentTool});
    m_root = description.value(QStringLiteral("root"));
    m_port = description.value(QStringLiteral("port"));
    if (m_port.isEmpty())
        std::fputs("could not start the file server for the benchmark\n", stderr);
}

BenchFileServer::~BenchFileServer()
{
    m_script.stop();
}
