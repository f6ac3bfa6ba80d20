#pragma once

#include "data/ConnectionProfile.h"
#include "data/TlsProbe.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class TDataSC;

// A MariaDB server of the benchmark's own on a free loopback port, with the demo database
// "olimp" loaded and the program's account olimp given the grants the program has; stopped
// when the object goes. The rows a benchmark needs are added as the server's administrator
// (admin()), as the tests do; what is measured runs as olimp over TLS (connect()), as the
// program runs.
class BenchDatabase
{
public:
    BenchDatabase();
    ~BenchDatabase();

    bool isRunning() const { return !m_port.isEmpty(); }
    const QString &port() const { return m_port; }
    // The built-in profiles pointed at this server.
    ProfileTable profiles() const;
    // TLS that is required and checks the server's certificate against the server's authority.
    TlsSettings tls() const;

    // The administrator's connection over the server's socket, database olimp selected.
    QSqlDatabase admin();
    // Adds a benchmark's rows as the administrator in one transaction (one flush to disk, not
    // one per row); false, rolled back, when `fill` fails.
    bool prepare(const std::function<bool()> &fill);
    // Runs a statement as the administrator; prints the error and returns false when it fails.
    bool exec(const QString &text);

    // Connects a data module as the program does (the Internet profile, account olimp) with
    // verified TLS; false, with the reason on stderr, when it did not connect or not over TLS.
    bool connect(TDataSC &dataModule);

private:
    QString runScript(const QStringList &arguments);

    QTemporaryDir m_work;
    QString m_env;
    QString m_port;
    QString m_dir;
};
