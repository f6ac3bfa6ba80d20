#pragma once

#include "data/ConnectionProfile.h"

#include <QString>
#include <QTemporaryDir>

// A MariaDB server of the benchmark's own on a free loopback port, with the demo database
// "olimp" loaded; stopped when the object goes.
class BenchDatabase
{
public:
    BenchDatabase();
    ~BenchDatabase();

    bool isRunning() const { return !m_port.isEmpty(); }
    const QString &port() const { return m_port; }
    // The built-in profiles pointed at this server.
    ProfileTable profiles() const;

private:
    static QString runScript(const QStringList &arguments);

    QTemporaryDir m_work;
    QString m_env;
    QString m_port;
};
