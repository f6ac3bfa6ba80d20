/*
 * A QSqlDriver built directly on the MariaDB/MySQL C client. open() allocates a MYSQL handle,
 * applies the ";"-separated connect options and logs in with the character set and database in the
 * same exchange. The handle is kept in m_mysql until close() frees it. Query results come from
 * StatementRunner::newResult, and the transaction commands run synchronously on the same handle
 * through StatementRunner::runHere. registerDriver() must run before QSqlDatabase can create a
 * connection under driverName().
 */
#include "ClientDriver.h"

#include "StatementRunner.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <mysql.h>

#include <mutex>

// Registers MYSQL* as a metatype so that handle() can wrap it in a QVariant; callers take it back
// out with value<st_mysql *>().
Q_DECLARE_OPAQUE_POINTER(st_mysql *)
Q_DECLARE_METATYPE(st_mysql *)

namespace {

// Reads the message and error number from the handle, so it must be called before that handle is
// closed.
QSqlError connectionError(MYSQL *mysql, const QString &what, QSqlError::ErrorType type)
{
    return QSqlError(what, QString::fromUtf8(mysql_error(mysql)), type, QString::number(mysql_errno(mysql)));
}

} // namespace

QString ClientDriver::driverName()
{
    return QStringLiteral("KEVRAN_CLIENT");
}

void ClientDriver::registerDriver()
{
    static std::once_flag once;
    // call_once makes repeated calls register a single creator, and QSqlDatabase takes ownership
    // of it.
    std::call_once(once, [] { QSqlDatabase::registerSqlDriver(driverName(), new QSqlDriverCreator<ClientDriver>); });
}

ClientDriver::ClientDriver(QObject *parent)
    : QSqlDriver(parent)
{
}

ClientDriver::~ClientDriver()
{
    // Frees the client handle even when the owner never called close().
    close();
}

bool ClientDriver::hasFeature(DriverFeature feature) const
{
    // Only the features listed here are reported; every other feature falls to the default and is
    // reported as unsupported.
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case MultipleResultSets:
        return true;
    default:
        return false;
    }
}

bool ClientDriver::open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
                        const QString &connectOptions)
{
    // Reopening an open driver drops the previous handle first, so a MYSQL object is never leaked.
    if (isOpen())
        close();
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql) {
        setLastError(QSqlError(QStringLiteral("Unable to allocate a MYSQL object"), QString(),
                               QSqlError::ConnectionError, QStringLiteral("2008")));
        setOpenError(true);
        return false;
    }
    // The character set and the database go with the login: no statement after it.
    mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    QByteArray socket;
    bool optionsOk = true;
    // The text before "=" is the name and the rest is the value, both trimmed; an item without "="
    // gets an empty value. For example, "MYSQL_OPT_READ_TIMEOUT = 20" sets a 20-second read
    // timeout.
    for (const QString &option : connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = option.indexOf(QLatin1Char('='));
        const QString name = option.left(equals).trimmed();
        const QByteArray value = equals < 0 ? QByteArray() : option.mid(equals + 1).trimmed().toUtf8();
        if (name == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT") || name == QLatin1String("MYSQL_OPT_READ_TIMEOUT")
            || name == QLatin1String("MYSQL_OPT_WRITE_TIMEOUT")) {
            // A value that is not a number converts to 0.
            const unsigned int seconds = value.toUInt();
            const mysql_option which = name == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT") ? MYSQL_OPT_CONNECT_TIMEOUT
                : name == QLatin1String("MYSQL_OPT_READ_TIMEOUT")                          ? MYSQL_OPT_READ_TIMEOUT
                                                                                           : MYSQL_OPT_WRITE_TIMEOUT;
            // The &= keeps trying the remaining options but remembers any refusal, so a single
            // failure blocks the connection.
            optionsOk &= mysql_optionsv(mysql, which, &seconds) == 0;
        } else if (name == QLatin1String("SSL_CA")) {
            optionsOk &= mysql_optionsv(mysql, MYSQL_OPT_SSL_CA, value.constData()) == 0;
        } else if (name == QLatin1String("SSL_CIPHER")) {
            optionsOk &= mysql_optionsv(mysql, MYSQL_OPT_SSL_CIPHER, value.constData()) == 0;
        } else if (name == QLatin1String("UNIX_SOCKET")) {
            // The socket is an argument of mysql_real_connect rather than an option, so it is held
            // until then; if it is given twice, the last one wins.
            socket = value;
        } else {
            optionsOk = false; // never connect with fewer settings than asked for
        }
    }
    if (!optionsOk) {
        // The handle is freed before the error is reported, so a refused option leaves nothing
        // allocated.
        mysql_close(mysql);
        setLastError(QSqlError(QStringLiteral("Unable to connect"),
                               QStringLiteral("unknown or refused connect option in \"%1\"").arg(connectOptions),
                               QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // The byte arrays are kept in locals so that the constData() pointers stay valid during the
    // connect call.
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    const QByteArray dbBytes = db.toUtf8();
    // An empty host or database name is passed as null, and a port of 0 or less is passed as 0,
    // leaving the library its defaults. The multi-statement and multi-result flags let a CALL
    // return its own result sets.
    if (!mysql_real_connect(mysql, hostBytes.isEmpty() ? nullptr : hostBytes.constData(), userBytes.constData(),
                            passwordBytes.constData(), dbBytes.isEmpty() ? nullptr : dbBytes.constData(),
                            port > 0 ? unsigned(port) : 0, socket.isEmpty() ? nullptr : socket.constData(),
                            CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
        // Worded as before, when Qt's driver opened the connection: the user reads the same text.
        setLastError(connectionError(mysql, QStringLiteral("QMYSQL: Unable to connect"), QSqlError::ConnectionError));
        // Closed only after connectionError has read the message from this handle.
        mysql_close(mysql);
        setOpenError(true);
        return false;
    }
    // The handle is stored only after a successful login.
    m_mysql = mysql;
    setOpen(true);
    setOpenError(false);
    return true;
}

void ClientDriver::close()
{
    // A second call finds m_mysql null and changes nothing.
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    if (isOpen())
        setOpen(false);
}

QSqlResult *ClientDriver::createResult() const
{
    return StatementRunner::newResult(this);
}

QVariant ClientDriver::handle() const
{
    // When no connection is open, this returns an invalid QVariant.
    if (!m_mysql)
        return {};
    return QVariant::fromValue(m_mysql);
}

bool ClientDriver::simpleCommand(const char *text, const QString &failure)
{
    if (!m_mysql)
        return false;
    // Runs on the calling thread with no bound values; any error is turned into the driver's
    // lastError below.
    const StatementOutcome out = StatementRunner::runHere(m_mysql, QByteArray(text), {}, false);
    if (out.error.isValid()) {
        // Reported as a TransactionError that keeps the server's text and native error code.
        setLastError(QSqlError(failure, out.error.databaseText(), QSqlError::TransactionError, out.error.nativeErrorCode()));
        return false;
    }
    return true;
}

bool ClientDriver::beginTransaction()
{
    return simpleCommand("START TRANSACTION", QStringLiteral("Unable to begin transaction"));
}

bool ClientDriver::commitTransaction()
{
    return simpleCommand("COMMIT", QStringLiteral("Unable to commit transaction"));
}

bool ClientDriver::rollbackTransaction()
{
    return simpleCommand("ROLLBACK", QStringLiteral("Unable to rollback transaction"));
}

QString ClientDriver::escapeIdentifier(const QString &identifier, IdentifierType) const
{
    // An identifier that is already backquoted is returned unchanged. Otherwise backquotes are
    // doubled and the result is wrapped, so a`b becomes `a``b`.
    if (identifier.startsWith(QLatin1Char('`')) && identifier.endsWith(QLatin1Char('`')))
        return identifier;
    QString escaped = identifier;
    escaped.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}
