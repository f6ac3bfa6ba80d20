#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <array>

// The two network profiles: for each, five "name=value" items in the order user name,
// password, server, database, port.
using ProfileRow = std::array<QString, 5>;
using ProfileTable = std::array<ProfileRow, 2>;

enum NetProfile { NetInternet = 0, NetIntranet = 1 };
enum ProfileItem { ItemUser = 0, ItemPassword = 1, ItemServer = 2, ItemDatabase = 3, ItemPort = 4 };

// Every code unit of the stored text minus the key, modulo 65536.
QString DEcryptText(const QString &TextToEncrypt, int Key);

// The profiles this build was configured with (CMake cache variables KEVRAN_DB_*).
ProfileTable builtInProfiles();

// The parameter list a profile is applied with: server, database, user name, password, port,
// then the fixed driver parameters.
QStringList connectionParameters(const ProfileRow &profile);

// The value of "name=value" in a parameter list; empty when absent.
QString parameterValue(const QStringList &parameters, const QString &name);

// The servers of a profile. Its Server item may name several, separated by commas, each with
// its own port after a colon ("db1.example.org,db2.example.org:3307"): the nodes of a cluster.
// The program works with the first that answers; the others are for when it goes away.
struct ProfileHost
{
    QString host;
    int port = 0;
};
QList<ProfileHost> profileHosts(const QString &server, int defaultPort);
