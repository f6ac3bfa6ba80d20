#pragma once

#include "data/ConnectionProfile.h"

#include <QString>

// The MariaDB server the test fixture started on a free loopback port. Each test program
// makes databases of its own there, loaded from db/*.sql, so tests can run side by side.
namespace TestServer {

bool available(); // the fixture's description exists
int port();
QString socket();

// Creates (or re-creates) the database and loads the schema, procedures, lookups and demo data.
void createDatabase(const QString &name);

// The built-in profiles pointed at the test server and the given database. With
// reachableProfile = -1 neither profile reaches it (the other one gets a port nobody listens on).
ProfileTable profiles(const QString &database, int reachableProfile = 0);

// A loopback port with nothing listening.
int deadPort();

}
