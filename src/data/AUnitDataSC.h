#pragma once

#include "ConnectionProfile.h"
#include "StatementCatalogue.h"
#include "TlsProbe.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class Statement;
class QSqlError;

// The data module: owns the one database connection, the two network profiles, the catalogue
// of named statements and the session of the signed-in coordinator. Lives for the whole run.
class TDataSC : public QObject
{
    Q_OBJECT

public:
    // Fills the profiles and resets the session; connects only in DataModuleCreate().
    explicit TDataSC(const ProfileTable &profiles = builtInProfiles(), QObject *parent = nullptr);
    ~TDataSC() override; // closes the connection

    // The last step of creating the module: connects through the Internet profile, or through
    // the profile the user chose last time when the program remembers one.
    // Raises AppError with the connectDB text when that fails.
    void DataModuleCreate(int idNET = NetInternet);

    // Applies profile idNET (0 Internet, 1 intranet) and connects; returns connectDB().
    bool changeNET(int idNET);
    // Opens the connection; raises AppError with a heading chosen by the server's error.
    bool connectDB();
    // The text connectDB raises for an error of opening the connection.
    static QString connectErrorText(const QSqlError &error);

    // TLS of the connection; the built-in settings unless a test sets others. Takes effect
    // at the next changeNET.
    void setTls(const TlsSettings &tls) { m_tls = tls; }
    const TlsSettings &tls() const { return m_tls; }
    // Tests turn off the look at the server before the login, to show that the login connection
    // refuses a wrong server by itself.
    void setTlsProbeEnabled(bool enabled) { m_tlsProbe = enabled; }
    // Seconds to wait for one server to answer a connect. A server that does not greet in that
    // time (a stopped or hung node) counts as unreachable and the next one of the profile is
    // tried, so with one hung node a connect takes at most this much longer.
    static constexpr int connectTimeoutSeconds = 5;
    // Seconds the look at the first server before returning to it may take (a LAN node that
    // needs longer is not healthy), and how often that look is taken while working elsewhere.
    static constexpr int healthCheckTimeoutSeconds = 2;
    static constexpr int returnCheckIntervalSeconds = 30;

    bool isConnected() const;
    // Before an action: when the connection was lost, connects again to the network in use (the
    // first of its servers that answers, when it names the nodes of a cluster). True when connected.
    bool ensureConnected();

    // One writer at a time. With a profile that lists several servers the program writes to the
    // first of them that is healthy; after it went away the program works on the next one, and
    // this returns it to the first as soon as that one is back (running, and on a Galera node
    // synced with the cluster). Called between two user actions (the general handler calls it
    // before each one, see ActionGuard::setBeforeAction); does nothing inside a transaction,
    // when connected to the first server already, when not connected, or when the last look was
    // less than returnCheckIntervalSeconds ago (force skips that wait). Windows stay open: their
    // lists were read already, and their next statement runs on the first server. True when it
    // switched.
    bool returnToFirstServer(bool force = false);
    // The index in the profile's list of the server connected to (0 = the first); -1 when not
    // connected.
    int currentServerIndex() const { return isConnected() ? m_currentHost : -1; }
    // Set by Transaction while one is open on this connection: no switching servers then.
    void setTransactionOpen(bool open) { m_transactionOpen = open; }
    bool inTransaction() const { return m_transactionOpen; }
    // The server of the open connection ("host:port"), one of the profile's.
    QString currentServer() const;
    // The TLS cipher of the open connection; empty when it is plain text.
    QString sessionCipher() const;
    QSqlDatabase database() const;
    StatementCatalogue &catalogue() { return m_catalogue; }
    const QStringList &connectionParams() const { return m_params; }

    // A statement failed because the server went away: close, so that the lamp shows it and
    // a network choice can connect again.
    void connectionLost();
    // Closes the connection when the error says the server went away (connectionLossCodes).
    void reportStatementError(const QSqlError &error);
    // The server's code of the last statement error reported (e.g. "1213" for a deadlock, which
    // is also how a cluster refuses a change that conflicts with one committed on another node).
    const QString &lastErrorCode() const { return m_lastErrorCode; }
    void clearLastErrorCode() { m_lastErrorCode.clear(); }
    static bool isConnectionLoss(const QSqlError &error);
    // The one list of the client library's codes for a connection that went away; a failed
    // connect with one of them gets the same heading as a server that cannot be reached.
    static const QStringList &connectionLossCodes();
    // The text a statement raises when it failed: a lost connection or a missing right is said
    // in plain words.
    static QString statementErrorText(const QString &heading, const QSqlError &error);

    // A hook for tests that break the connection at a chosen point of a change: called with the
    // statement's name before every statement (and "COMMIT" before a transaction's commit).
    using StatementHook = std::function<void(const QString &statementName)>;
    void setStatementHook(StatementHook hook) { m_statementHook = std::move(hook); }
    void beforeStatement(const QString &statementName)
    {
        if (m_statementHook)
            m_statementHook(statementName);
    }

    // Statements of the catalogue read in the same round trip as the look at the server after
    // every connect, for what the program reads at once (the signed-out menu's permissions); a
    // Statement opened with the same text within a few seconds takes that result.
    void setReadAheadOnConnect(const QStringList &names) { m_readAheadOnConnect = names; }

    // Re-sorts a list by the clicked column: its last line becomes "ORDER BY <field>", and the
    // catalogue keeps that order for the statement for the rest of the run.
    void SortSQL(Statement &SortQuery, const QString &NameFieldSQL);
    // The lines of a statement sorted by a field: its last line is replaced only when it is the
    // ORDER BY line; otherwise the order is appended, so no condition is ever cut.
    static QStringList orderedLines(QStringList lines, const QString &NameFieldSQL);

    // Personal accounts: reconnects as the coordinator's own database account (signInAs), or
    // back as the profile's account (signOutAccount). Raise AppError as connectDB does; after a
    // refused password lastErrorCode() is the server's "1045". A network choice keeps the
    // account that is signed in.
    void signInAs(const QString &account, const QString &password);
    void signOutAccount();
    const QString &signedInAccount() const { return m_account; }

    // Checks a password of any active user without touching the session; any error is false.
    bool authorization(const QString &login, const QString &Password);

    QString ConnectSRV[2][5];

    // The session.
    // The role the program works for, signed in or not: the school coordinator. Statements about
    // the program's own role (the sign-in, the menu's permission rows, the announcement, the
    // update check, the school's other coordinators) take it as :sessionRole, bound from here.
    static constexpr int roleID = 7;
    int userID = -1;
    int schoolID = 0;
    QString FIO;
    QString LoginUser;

Q_SIGNALS:
    // true after the connection opened (green lamp), false after it closed (red lamp).
    void connectionChanged(bool connected);

private:
    void closeConnection();
    // Connects to one server of the profile; raises AppError as connectDB does.
    void connectTo(const ProfileHost &server);
    // On a node of a Galera cluster: it must be ready, and reads wait until it has applied
    // every change committed anywhere in the cluster before them.
    bool prepareClusterSession();
    // A short look at a server through a connection of its own: it answers in time, lets the
    // program in and, on a Galera node, is synced with the cluster.
    bool serverIsHealthy(const ProfileHost &server);
    QString connectOptions(int connectTimeout, int readTimeout) const;

    QString m_account;         // the coordinator's own database account; empty: the profile's
    QString m_accountPassword;
    QString m_connectionName;
    QStringList m_params;
    QString m_host; // the server connected to (or tried last), one of the profile's
    QList<ProfileHost> m_hosts; // the servers of the applied profile, in order
    int m_currentHost = -1;
    bool m_lost = false; // the connection went away (not closed by a network choice)
    bool m_transactionOpen = false;
    qint64 m_lastReturnCheck = 0; // ms since the epoch of the last look at the first server
    QString m_lastErrorCode;
    bool m_tlsProbe = true;
    QStringList m_readAheadOnConnect{QStringLiteral("Permission")};
    TlsSettings m_tls = TlsSettings::builtIn();
    StatementCatalogue m_catalogue;
    StatementHook m_statementHook;
};

