#pragma once

#include "data/ConnectionProfile.h"

#include <QString>
#include <QTemporaryDir>

// A MariaDB server of one test's own, on a free loopback port with its data in a temporary
// folder: unlike the fixture's server, which every test shares, it may be stopped and started
// again to show what the program does when its server goes away. Stopped by its pid.
class PrivateServer
{
public:
    // Starts the server and loads the demo database `database` into it.
    explicit PrivateServer(const QString &database);
    ~PrivateServer();

    void stop();
    void start();
    int port() const { return m_port; }
    // Both built-in profiles pointed at this server.
    ProfileTable profiles() const;

private:
    bool runScript(const QStringList &arguments);
    void script(const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_database;
    int m_port = 0;
    bool m_running = false;
    QByteArray m_lastOutput;
};
