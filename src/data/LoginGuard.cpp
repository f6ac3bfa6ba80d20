#include "LoginGuard.h"

#include <mysql.h>
#include <mysql/client_plugin.h>

#include <mutex>

namespace {

enum class Policy { AnyTls, CertificateVerified };

// Sets the rules on the driver's handle, then connects it as the library would have without
// a handler (the host no longer names one).
MYSQL *connectUnder(Policy policy, MYSQL *mysql, const char *host, const char *user, const char *passwd,
                    const char *db, unsigned int port, const char *unixSocket, unsigned long clientFlag)
{
    // The library refuses a server without TLS only when it is to verify the certificate
    // (enforcing alone lets it fall back to plain text); verifying checks the chain against the
    // authority file the driver passed, or the system's authorities without one, and the host.
    const my_bool verify = policy == Policy::CertificateVerified ? 1 : 0;
    bool failed = mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, LoginGuard::allowedAuthPlugins) != 0;
    failed |= mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &verify) != 0;
    failed |= mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify) != 0;
    if (failed)
        return nullptr; // never log in with fewer rules than asked for
    return mysql_real_connect(mysql, host, user, passwd, db, port, unixSocket, clientFlag);
}

MYSQL *connectAnyTls(MYSQL *mysql, const char *host, const char *user, const char *passwd, const char *db,
                     unsigned int port, const char *unixSocket, unsigned long clientFlag)
{
    return connectUnder(Policy::AnyTls, mysql, host, user, passwd, db, port, unixSocket, clientFlag);
}

MYSQL *connectVerified(MYSQL *mysql, const char *host, const char *user, const char *passwd, const char *db,
                       unsigned int port, const char *unixSocket, unsigned long clientFlag)
{
    return connectUnder(Policy::CertificateVerified, mysql, host, user, passwd, db, port, unixSocket, clientFlag);
}

// The library asks a handler before every command whether to send it on this connection;
// ours has only the one.
int sameConnection(MYSQL *, enum_server_command, const char *, size_t, my_bool, void *)
{
    return 0;
}

using ConnectFunction = MYSQL *(*)(MYSQL *, const char *, const char *, const char *, const char *, unsigned int,
                                   const char *, unsigned long);

MARIADB_CONNECTION_PLUGIN handler(const char *name, ConnectFunction connect)
{
    MARIADB_CONNECTION_PLUGIN plugin{};
    plugin.type = MARIADB_CLIENT_CONNECTION_PLUGIN;
    plugin.interface_version = MARIADB_CLIENT_CONNECTION_PLUGIN_INTERFACE_VERSION;
    plugin.name = name;
    plugin.author = "Kevran";
    plugin.desc = "Login rules of the coordinator's workstation";
    plugin.version[0] = 1;
    plugin.license = "Proprietary";
    plugin.connect = connect;
    plugin.set_connection = sameConnection;
    return plugin;
}

// The library keeps pointers to these for the rest of the run.
MARIADB_CONNECTION_PLUGIN anyTlsHandler = handler("kevran_any", connectAnyTls);
MARIADB_CONNECTION_PLUGIN verifiedHandler = handler("kevran_verify", connectVerified);

} // namespace

bool LoginGuard::install(QString *error)
{
    static std::once_flag once;
    static QString failure;
    std::call_once(once, [] {
        // mysql_init initialises the library (and its list of plugins) when nothing else has.
        MYSQL *mysql = mysql_init(nullptr);
        if (!mysql) {
            failure = QStringLiteral("Не удалось подготовить клиентскую библиотеку базы данных.");
            return;
        }
        for (MARIADB_CONNECTION_PLUGIN *plugin : {&anyTlsHandler, &verifiedHandler}) {
            if (!mysql_client_register_plugin(mysql, reinterpret_cast<st_mysql_client_plugin *>(plugin))) {
                failure = QStringLiteral("Клиентская библиотека базы данных не приняла правила защищённого входа (%1).")
                              .arg(QString::fromUtf8(mysql_error(mysql)));
                break;
            }
        }
        mysql_close(mysql);
    });
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

QString LoginGuard::driverHost(const QString &host, const TlsSettings &tls)
{
    const char *name = tls.mustHaveTls() ? verifiedHandler.name : anyTlsHandler.name;
    return QString::fromLatin1(name) + QStringLiteral("://") + host;
}
