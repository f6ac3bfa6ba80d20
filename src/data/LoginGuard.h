#pragma once

#include "TlsProbe.h"

#include <QString>

// The rules of the connection that carries the credentials, enforced by the database client
// library itself on that very connection.
//
// Qt's MySQL driver passes the library only the file names of the TLS material and a cipher
// list; it cannot ask it to insist on TLS, to check the host name in the server's certificate,
// or to refuse plugins that send the password itself. The library, however, lets a program
// register a connection handler and picks it when the host name is written as
// "<handler>://<host>". The handlers registered here set those options on the driver's own
// handle and then connect it as usual, so the library checks everything before any
// authentication data is written to the socket:
//  - every connection: only the hashing plugins (mysql_native_password, client_ed25519); a
//    server asking for mysql_clear_password, dialog, sha256 or caching_sha2 is refused;
//  - TLS required or an authority file: the library refuses a server that offers no TLS and
//    verifies the chain of the certificate (against the authority file, or the system's
//    authorities without one) and the host name it was issued to.
namespace LoginGuard {

// The plugins the program answers with: neither sends the password itself.
inline constexpr const char *allowedAuthPlugins = "mysql_native_password,client_ed25519";

// Registers the handlers with the client library (once per process). False, with a Russian
// text in *error, when the library refuses them: then no connection may be opened.
bool install(QString *error);

// The host name to give the driver so that the handler for these settings opens the
// connection to `host`.
QString driverHost(const QString &host, const TlsSettings &tls);

} // namespace LoginGuard
