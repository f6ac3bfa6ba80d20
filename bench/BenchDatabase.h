#pragma once

#include "data/ConnectionProfile.h"
#include "data/TlsProbe.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <memory>

class TDataSC;

// One of the project's server scripts (scripts/db-server.sh, scripts/file-server.sh) run for a
// benchmark: a throwaway server on a free loopback port, started with "test-start" and
// described in a file of key=value lines, stopped with "test-stop" by its pid. What the server
// and the script keep goes into a temporary folder of the benchmark's own, which nothing else
// on the machine cleans up under it.
class ServerScript
{
public:
    explicit ServerScript(const char *script);

    // Runs the script with the arguments and waits for it; its standard output.
    QString run(const QStringList &arguments);
    // "test-start ENV <arguments>"; the server's description, empty when it did not start.
    QHash<QString, QString> start(const QStringList &arguments);
    // "test-stop ENV".
    void stop();

private:
    QString m_script;
    QTemporaryDir m_work;
    QString m_env;
};

// A MariaDB server of the benchmark's own on a free loopback port, with the demo database
// "olimp" loaded and the program's account olimp given the grants the program has; stopped
// when the object goes. The rows a benchmark needs are added as the server's administrator
// (admin()), as the tests do; what is measured runs as olimp over TLS (connect()), as the
// program runs.
class BenchDatabase
{
public:
    // Starts the server; says so on stderr when it could not.
    BenchDatabase();
    ~BenchDatabase();

    bool isRunning() const { return !m_port.isEmpty(); }
    const QString &port() const { return m_port; }
    // The built-in profiles pointed at this server.
    ProfileTable profiles() const { return loopbackProfiles(m_port); }
    // TLS that is required and checks the server's certificate against the server's authority.
    TlsSettings tls() const { return verifiedTls(m_dir + QStringLiteral("/tls/ca.pem")); }

    // The built-in profiles with the Internet profile pointed at a server on this machine's
    // loopback (and at another database, when one is named).
    static ProfileTable loopbackProfiles(const QString &port, const QString &database = {});
    // TLS that is required and checks the server's certificate against the authority's file.
    static TlsSettings verifiedTls(const QString &caFile);
    // Says on stderr that no regional database (scripts/region-db.sh) answered on the port, and
    // how to start one, for the programs that run against it by hand.
    static void noRegion(const QString &port, const QString &reason);

    // The administrator's connection over the server's socket, database olimp selected.
    QSqlDatabase admin();
    // Adds a benchmark's rows as the administrator in one transaction (one flush to disk, not
    // one per row); false, rolled back, when `fill` fails.
    bool prepare(const std::function<bool()> &fill);
    // Runs a statement as the administrator; prints the error and returns false when it fails.
    bool exec(const QString &text);
    // Runs a statement as the administrator once for every row of `columns` (the values of each
    // placeholder in turn, one list a placeholder); prints the error and returns false when it fails.
    bool batch(const QString &text, const QList<QVariantList> &columns);

    // Connects a data module as the program does (the Internet profile, account olimp) with
    // verified TLS; false, with the reason on stderr, when it did not connect or not over TLS.
    bool connect(TDataSC &dataModule);
    // The program's data module on this server, connected as connect() does, after `fill` has
    // added the benchmark's rows (`rows` names them in the message when it fails); kept until
    // the server stops. Null, with the reason on stderr, when the server is not running, the
    // rows could not be added or the data module did not connect.
    TDataSC *program(const char *rows, const std::function<bool()> &fill);

private:
    ServerScript m_script;
    QString m_port;
    QString m_dir;
    std::unique_ptr<TDataSC> m_program;
};

// The centre's file server of the benchmark's own (diploma templates, help pages, materials
// made by the program's content tool) on a free loopback port; stopped when the object goes.
class BenchFileServer
{
public:
    // Starts the server; says so on stderr when it could not.
    explicit BenchFileServer(const QString &contentTool);
    ~BenchFileServer();

    bool isRunning() const { return !m_port.isEmpty(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:") + m_port; }
    // The folder the server serves.
    const QString &root() const { return m_root; }

private:
    ServerScript m_script;
    QString m_port;
    QString m_root;
};
