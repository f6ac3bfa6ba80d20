/*
 * Connects tests to the MariaDB fixture. Each call reads the fixture's key=value description
 * (port, socket, dir) again, and values from the build's JSON. From these it builds connection
 * profiles aimed at the server and plain TLS clients, and named administrator connections over the
 * socket that are reused. It runs statements and single-value queries as the administrator and
 * loads databases through db-server.sh. It also finds free or unused loopback ports and turns
 * grant errors into the line that is missing. g_anyTls relaxes the built-in TLS settings during
 * static initialization, before any test runs.
 */
#include "TestServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

namespace {

QString envValue(const QString &key)
{
    QFile file(QStringLiteral(KEVRAN_TEST_DB_ENV));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = key + QLatin1Char('=');
    // The first line starting with "key=" wins; a missing file or key gives an empty string, which
    // port() reads as 0.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

// The test servers' certificates are signed by authorities made for the run, which no build
// knows: tests that are not about TLS take the server's TLS as it comes (the tests of TLS set
// the settings they check; tst_tlsconnection checks that a build's defaults refuse these).
const bool g_anyTls = [] {
    // The lambda runs once while this file's statics are initialized, so the override is in place
    // before any connection is made.
    TlsSettings any;
    any.required = false;
    TlsSettings::overrideBuiltIn(any);
    return true;
}();

} // namespace

QString TestServer::buildValue(const QString &key)
{
    QFile file(QStringLiteral(KEVRAN_DB_CONNECTION_JSON));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s", KEVRAN_DB_CONNECTION_JSON);
    const QJsonValue value = QJsonDocument::fromJson(file.readAll()).object().value(key);
    // Numbers come back as whole-number text, so a port of 3306 reads "3306"; values that are
    // neither numbers nor strings, and missing keys, read "".
    return value.isDouble() ? QString::number(value.toInt()) : value.toString();
}

QString TestServer::sharedAccountPassword()
{
    return DEcryptText(buildValue(QStringLiteral("passwordText")), buildValue(QStringLiteral("passwordKey")).toInt());
}

bool TestServer::available()
{
    return QFile::exists(QStringLiteral(KEVRAN_TEST_DB_ENV));
}

int TestServer::port()
{
    return envValue(QStringLiteral("port")).toInt();
}

QString TestServer::socket()
{
    return envValue(QStringLiteral("socket"));
}

void TestServer::createDatabase(const QString &name)
{
    if (!available())
        qFatal("The MariaDB test fixture is not running (run the tests through ctest)");
    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/db-server.sh"),
               {QStringLiteral("load"), envValue(QStringLiteral("dir")), name});
    // A timeout after 120 s, a crash or a nonzero exit stops the program and prints the script's
    // merged output.
    if (!load.waitForFinished(120000) || load.exitStatus() != QProcess::NormalExit || load.exitCode() != 0)
        qFatal("Could not load the test database %s: %s", qPrintable(name), load.readAll().constData());
}

ProfileTable TestServer::profiles(const QString &database, int reachableProfile)
{
    ProfileTable table = builtInProfiles();
    // Only the first two profiles are changed. The reachable index gets the fixture's port and the
    // other gets a port nobody listens on, so -1 matches neither.
    for (int profile = 0; profile < 2; ++profile) {
        table[profile][ItemUser] = QStringLiteral("User_Name=olimp");
        table[profile][ItemPassword] = QStringLiteral("Password=") + sharedAccountPassword();
        table[profile][ItemServer] = QStringLiteral("Server=127.0.0.1");
        table[profile][ItemDatabase] = QStringLiteral("Database=") + database;
        table[profile][ItemPort] = QStringLiteral("Port=%1").arg(profile == reachableProfile ? port() : deadPort());
    }
    return table;
}

ProfileTable TestServer::signInProfiles(const QString &database, int reachableProfile)
{
    // Same server and ports as profiles(), but aimed at "<database>_school", with user and
    // password both "<database>_signin".
    ProfileTable table = profiles(database + QStringLiteral("_school"), reachableProfile);
    for (int profile = 0; profile < 2; ++profile) {
        table[profile][ItemUser] = QStringLiteral("User_Name=") + database + QStringLiteral("_signin");
        table[profile][ItemPassword] = QStringLiteral("Password=") + database + QStringLiteral("_signin");
    }
    return table;
}

QString TestServer::accountOf(const QString &database, int userId)
{
    return database + QLatin1Char('_') + QString::number(userId);
}

QSqlDatabase TestServer::plainClient(const QString &name, const QString &database, const QString &account,
                                     const QString &password)
{
    // A connection of the same name is reused; closing it first makes the open below use the new
    // settings. The open result is not checked here, and callers look at isOpen().
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.close();
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port());
    db.setUserName(account);
    db.setPassword(password);
    db.setDatabaseName(database + QStringLiteral("_school"));
    db.setConnectOptions(QStringLiteral("SSL_CA=") + caFile() + QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=5"));
    db.open();
    return db;
}

int TestServer::listenPort()
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        // The file holds "low<TAB>high"; only the first field is read, and a value of 2048 or less
        // leaves 32768.
        const int read = QString::fromLatin1(range.readAll()).split(QLatin1Char('\t')).value(0).trimmed().toInt();
        if (read > 2048)
            low = read;
    }
    // With low = 32768, first is 20768 and ports are drawn from [20768, 32768); any low up to
    // 13024 gives first = 1024.
    const int first = std::max(1024, low - 12000);
    for (int attempt = 0; attempt < 500; ++attempt) {
        const int port = first + int(QRandomGenerator::global()->bounded(low - first));
        QTcpServer probe;
        // The probe is released when it leaves scope at the end of the attempt; after 500 busy
        // draws the program stops.
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    qFatal("No free port below %d for a test's own server", low);
}

int TestServer::deadPort()
{
    // Bind and release: nothing listens there afterwards.
    QTcpServer probe;
    // Port 0 lets the system pick a free port.
    probe.listen(QHostAddress::LocalHost, 0);
    const int free = probe.serverPort();
    probe.close();
    return free;
}

QSqlDatabase TestServer::admin(const QString &database)
{
    const QString name = QStringLiteral("test-admin-") + database;
    // Only an open connection is returned as it is; a closed one of the same name is configured
    // and opened again below.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setUserName(QStringLiteral("root"));
    db.setDatabaseName(database);
    // Signs in as root over the fixture's Unix socket, with no password set.
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket());
    if (!db.open())
        qFatal("Cannot connect to the test server as its administrator: %s", qPrintable(db.lastError().text()));
    return db;
}

bool TestServer::exec(const QString &database, const QString &sql)
{
    QSqlQuery query(admin(database));
    if (query.exec(sql))
        return true;
    qWarning("%s\n  in: %s", qPrintable(query.lastError().text()), qPrintable(sql));
    return false;
}

QString TestServer::scalar(const QString &database, const QString &sql)
{
    QSqlQuery query(admin(database));
    if (query.exec(sql) && query.next())
        return query.value(0).toString();
    qWarning("%s\n  in: %s", qPrintable(query.lastError().text()), qPrintable(sql));
    return QStringLiteral("<none>");
}

QString TestServer::caFile()
{
    return envValue(QStringLiteral("dir")) + QStringLiteral("/tls/ca.pem");
}

TlsSettings TestServer::verifyingTls()
{
    TlsSettings tls;
    tls.required = true;
    tls.caFile = caFile();
    return tls;
}

QString TestServer::missingGrant(const QString &errorText)
{
    // "SELECT command denied to user 'olimp'@'localhost' for table `db`.`tav_x`" (1142), the same
    // with "column" (1143), and "execute command denied ... for routine 'db.proc'" (1370).
    static const QRegularExpression table(
        QStringLiteral("(\\w+) command denied to user '[^']*'@'[^']*' for table `[^`]*`\\.`([^`]*)`"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression routine(
        QStringLiteral("execute command denied to user '[^']*'@'[^']*' for routine '[^.']*\\.([^']*)'"),
        QRegularExpression::CaseInsensitiveOption);
    // A coordinator's account on the views database: its rights are the rows of tav_dbgrants.
    if (errorText.contains(QLatin1String("_school`")) || errorText.contains(QLatin1String("_school.")))
        return QStringLiteral("the list tav_dbgrants in db/school.sql lacks the right for: ") + errorText;
    // A denied "update" on `db`.`tav_x` gives "GRANT UPDATE ON `olimp`.`tav_x` TO 'olimp'@'%';",
    // with the command upper-cased and the database always written as olimp.
    if (const auto m = table.match(errorText); m.hasMatch())
        return QStringLiteral("db/grants.sql lacks: GRANT %1 ON `olimp`.`%2` TO 'olimp'@'%';")
            .arg(m.captured(1).toUpper(), m.captured(2));
    if (const auto m = routine.match(errorText); m.hasMatch())
        return QStringLiteral("db/grants.sql lacks: GRANT EXECUTE ON PROCEDURE `olimp`.`%1` TO 'olimp'@'%';")
            .arg(m.captured(1));
    return {};
}
