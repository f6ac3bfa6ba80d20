#pragma once

#include "data/ConnectionProfile.h"
#include "data/TlsProbe.h"

#include <QSqlDatabase>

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

// The shared account `olimp` the fixture creates for the tests that work on the tables
// themselves (db-server.sh derives its password from the build's values).
QString sharedAccountPassword();
// A value of the build's db-connection.json (as text).
QString buildValue(const QString &key);

// The same for the personal mode: the sign-in account of the database (<database>_signin) on
// its coordinators' views database (<database>_school), as the program starts signed out.
ProfileTable signInProfiles(const QString &database, int reachableProfile = 0);
// The demo coordinators' accounts in a test database (db/accounts-demo.sql): school 12's
// active coordinator (user 101), school 15's (102) and school 12's blocked one (103).
QString accountOf(const QString &database, int userId);
inline const QString demoPassword1 = QStringLiteral("Demo2026!");
inline const QString demoPassword2 = QStringLiteral("Ilinsk2026!");
// A plain client connection (no program in between) to the views database as a database
// account, over TLS checked against the test server's authority; `name` keeps it apart.
// Not open when the server refused it (lastError() says why).
QSqlDatabase plainClient(const QString &name, const QString &database, const QString &account,
                         const QString &password);

// A loopback port with nothing listening.
// A free port for a server of a test's own to listen on, below the range the system hands out
// for outgoing connections, so no connection can take it before the server starts.
int listenPort();
int deadPort();

// The administrator's connection to the test server (over its socket), for what the program's
// account may not do: preparing rows a test needs and checking what a change left behind.
// With a database name it is selected; the connection stays open for the whole test program.
QSqlDatabase admin(const QString &database = QString());
// A statement as the administrator in the database: true when it ran; otherwise a warning names
// the statement and the server's error.
bool exec(const QString &database, const QString &sql);
// The first column of the first row as text (a NULL reads ""); "<none>" when there is no row or
// the statement fails (with a warning, as exec).
QString scalar(const QString &database, const QString &sql);

// The authority the test server's certificate is signed by, and TLS settings that require
// TLS and check the certificate against it.
QString caFile();
TlsSettings verifyingTls();

// When a statement failed for want of a right of the program's account, the line db/grants.sql
// lacks; empty for any other error text.
QString missingGrant(const QString &errorText);

}
