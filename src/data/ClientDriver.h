#pragma once

#include <QSqlDriver>

struct st_mysql;

// The data module's driver for Qt's SQL module, straight over the database client library.
//
// Qt's own MySQL driver spends three round trips on every connection it opens (it sets the
// character set, selects the database it has just named and tries a prepared statement); on a
// school's link that is a third of a second before the first statement. This one names the
// character set and the database in the login itself, so a connection costs the TCP, TLS and
// authentication exchanges only. Its queries run through StatementRunner on the calling thread;
// the windows' statements go through the runner itself (worker thread, "Отмена").
//
// Connect options, separated by ";": MYSQL_OPT_CONNECT_TIMEOUT, MYSQL_OPT_READ_TIMEOUT,
// MYSQL_OPT_WRITE_TIMEOUT (seconds), SSL_CA, SSL_CIPHER, UNIX_SOCKET. The host may name a
// connection handler of LoginGuard ("<handler>://<host>"), which sets the login rules.
class ClientDriver : public QSqlDriver
{
public:
    // The name under which QSqlDatabase knows the driver.
    static QString driverName();
    // Makes the driver known to QSqlDatabase (once per process).
    static void registerDriver();

    explicit ClientDriver(QObject *parent = nullptr);
    ~ClientDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &connectOptions) override;
    void close() override;
    QSqlResult *createResult() const override;
    // The client library's MYSQL* (a pointer to struct st_mysql); invalid when closed.
    QVariant handle() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;

    st_mysql *mysql() const { return m_mysql; }

private:
    bool simpleCommand(const char *text, const QString &failure);

    st_mysql *m_mysql = nullptr;
};
