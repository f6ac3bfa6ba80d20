#include "AUnitDataSC.h"

#include "ClientDriver.h"
#include "LoginGuard.h"
#include "ServerErrors.h"
#include "Statement.h"
#include "StatementRunner.h"
#include "StatementCatalogue.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>

#include <deque>


namespace {

enum class EngineErrorKind { UserPasswordInvalid, PasswordExpired, ServerGone, Other };

// The client could not reach a server at all (nothing listening, no route, unknown host).
const QStringList unreachableCodes = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2005")};

EngineErrorKind engineErrorKind(const QString &nativeCode)
{
    static const QStringList userPassword = {QStringLiteral("1045"), QStringLiteral("1698")};
    static const QStringList expired = {QStringLiteral("1820"), QStringLiteral("1862")};
    if (userPassword.contains(nativeCode))
        return EngineErrorKind::UserPasswordInvalid;
    if (expired.contains(nativeCode))
        return EngineErrorKind::PasswordExpired;
    if (unreachableCodes.contains(nativeCode) || TDataSC::connectionLossCodes().contains(nativeCode))
        return EngineErrorKind::ServerGone;
    return EngineErrorKind::Other;
}

int nextConnectionNumber()
{
    static int number = 0;
    return ++number;
}

} // namespace

TDataSC::TDataSC(const ProfileTable &profiles, QObject *parent)
    : QObject(parent),
      m_connectionName(QStringLiteral("DataSC-%1").arg(nextConnectionNumber()))
{
    for (int profile = 0; profile < 2; ++profile)
        for (int item = 0; item < 5; ++item)
            ConnectSRV[profile][item] = profiles[profile][item];
    // The program's own driver over the client library: a connection costs no statements.
    ClientDriver::registerDriver();
    QSqlDatabase::addDatabase(ClientDriver::driverName(), m_connectionName);
}

TDataSC::~TDataSC()
{
    {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TDataSC::DataModuleCreate(int idNET)
{
    schoolID = 0;
    userID = -1;
    FIO.clear();
    changeNET(idNET == NetIntranet ? NetIntranet : NetInternet);
}

bool TDataSC::changeNET(int idNET)
{
    if (idNET != NetInternet && idNET != NetIntranet)
        throw AppError(QStringLiteral("Неизвестная сеть: %1").arg(idNET));
    closeConnection();
    ProfileRow profile;
    for (int item = 0; item < 5; ++item)
        profile[item] = ConnectSRV[idNET][item];
    m_params = connectionParameters(profile);

    QSqlDatabase db = database();
    // The Server item may name several servers, the nodes of a cluster: the first that answers.
    m_hosts = profileHosts(parameterValue(m_params, QStringLiteral("Server")),
                           parameterValue(m_params, QStringLiteral("Port")).toInt());
    m_lost = false;
    m_host = m_hosts.first().host;
    // The client library opens the connection through the handler of the TLS settings, which
    // makes it insist on TLS and check the certificate on the connection that logs in.
    db.setHostName(LoginGuard::driverHost(m_host, m_tls));
    db.setDatabaseName(parameterValue(m_params, QStringLiteral("Database")));
    db.setUserName(m_account.isEmpty() ? parameterValue(m_params, QStringLiteral("User_Name")) : m_account);
    db.setPassword(m_account.isEmpty() ? parameterValue(m_params, QStringLiteral("Password")) : m_accountPassword);
    db.setPort(m_hosts.first().port);
    db.setConnectOptions(connectOptions(connectTimeoutSeconds, StatementRunner::readTimeoutSeconds));
    return connectDB();
}

QString TDataSC::connectOptions(int connectTimeout, int readTimeout) const
{
    // The driver talks utf8mb4 by itself and compresses nothing unless asked. A dead server must
    // not freeze the window for minutes: give up connecting after a few seconds.
    // An answer that does not come in half a minute ends the wait (the user can end it sooner).
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                          .arg(connectTimeout)
                          .arg(readTimeout);
    // The client library starts TLS only when given an SSL option: the authority's file, or,
    // without it, a cipher list that asks for TLS whenever the server offers it.
    if (m_tls.verify())
        options += QStringLiteral(";SSL_CA=") + m_tls.caFile;
    else
        options += QStringLiteral(";SSL_CIPHER=HIGH:!aNULL:!eNULL:!MD5:!RC4:!3DES");
    return options;
}

bool TDataSC::connectDB()
{
    if (m_hosts.isEmpty())
        m_hosts = {ProfileHost{m_host, database().port()}};
    // The servers in the profile's order, and the first healthy one wins. One that cannot be
    // reached, does not greet within connectTimeoutSeconds (a stopped or hung node), drops the
    // login (a node going down) or is a cluster node that does not take requests gives way to
    // the next; so one hung node costs at most connectTimeoutSeconds. Only a refusal that every
    // server would repeat ends the attempt at once: the password or the server's certificate.
    // With none left, the error of the last one is raised.
    for (int i = 0; i < m_hosts.size(); ++i) {
        try {
            connectTo(m_hosts[i]);
        } catch (const AppError &) {
            if (m_lastErrorCode != QLatin1String("unreachable") || i + 1 == m_hosts.size())
                throw;
            continue;
        }
        if (prepareClusterSession()) {
            m_currentHost = i;
            // Working on a later server: the first one is looked at again only after a while,
            // so that a node that just went away does not cost the next action a wait.
            if (i > 0)
                m_lastReturnCheck = QDateTime::currentMSecsSinceEpoch();
            m_lost = false;
            Q_EMIT connectionChanged(true);
            return true;
        }
        database().close();
        if (i + 1 == m_hosts.size()) {
            Q_EMIT connectionChanged(false);
            throw AppError(QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"
                                          "Сервер базы данных %1:%2 — узел кластера, который сейчас не принимает запросы.")
                               .arg(m_hosts[i].host)
                               .arg(m_hosts[i].port));
        }
    }
    return isConnected();
}

void TDataSC::connectTo(const ProfileHost &server)
{
    m_lastErrorCode.clear();
    QSqlDatabase db = database();
    m_host = server.host;
    db.setHostName(LoginGuard::driverHost(m_host, m_tls));
    db.setPort(server.port);
    QString refused;
    if (!LoginGuard::install(&refused)) {
        Q_EMIT connectionChanged(false);
        throw AppError(QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n") + refused);
    }
    QElapsedTimer opening;
    opening.start();
    if (!db.open()) {
        // The lamp shows red from the first failed attempt on, not only after a disconnect.
        Q_EMIT connectionChanged(false);
        const QSqlError failure = db.lastError();
        const QString code = failure.nativeErrorCode();
        const EngineErrorKind kind = engineErrorKind(code);
        // A wrong password or an expired one is the same on every server; anything else (no
        // answer in time, a login dropped by a node going down, a server shutting down or full)
        // belongs to this server only, and the next listed one may answer.
        const bool final = kind == EngineErrorKind::UserPasswordInvalid || kind == EngineErrorKind::PasswordExpired
            || code == QLatin1String("5010") || code.isEmpty();
        // Only now a look at the server, to say in plain words what is wrong with its TLS: the
        // login connection above has refused such a server by itself, and a good server is
        // not asked twice (a round trip costs a school's link tens of milliseconds). A server
        // that let the whole connect time pass without a word is not asked again: that would
        // only double the wait before the next server is tried.
        TlsProbe probe(m_host, db.port(), m_tls, connectTimeoutSeconds * 1000);
        const bool silent = kind == EngineErrorKind::ServerGone && opening.elapsed() >= connectTimeoutSeconds * 1000 - 250;
        const TlsProbe::Result checked = !m_tlsProbe ? TlsProbe::Result::Ok
            : silent                                 ? TlsProbe::Result::NoGreeting
                                                     : probe.run();
        if (checked == TlsProbe::Result::Unreachable || checked == TlsProbe::Result::NoGreeting) {
            m_lastErrorCode = QStringLiteral("unreachable");
        } else if (checked != TlsProbe::Result::Ok) {
            // A certificate or TLS problem is the centre's to mend: no other server is tried.
            m_lastErrorCode.clear();
            throw AppError(QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n") + probe.message());
        } else {
            m_lastErrorCode = final ? code : QStringLiteral("unreachable");
        }
        if (checked == TlsProbe::Result::NoGreeting)
            throw AppError(QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"
                                          "ESecureConnection поднята ошибка, с сообщением : \r\n\r\n")
                           + (silent ? probe.silentMessage() : probe.message()));
        throw AppError(connectErrorText(failure));
    }
    m_lastErrorCode.clear();
    // The login connection insists on TLS by itself; this only makes sure of it.
    if (m_tls.mustHaveTls() && sessionCipher().isEmpty()) {
        db.close();
        Q_EMIT connectionChanged(false);
        throw AppError(QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n"
                                      "Соединение с сервером базы данных установлено без шифрования (TLS) и закрыто."));
    }
}

bool TDataSC::prepareClusterSession()
{
    // One round trip: whether the server is a Galera node and ready, the session made to wait
    // on a node for every change committed in the cluster before its reads, and the reads the
    // program makes right after connecting (readAheadOnConnect), read ahead.
    std::deque<Statement> reads;
    for (const QString &name : std::as_const(m_readAheadOnConnect)) {
        if (!m_catalogue.contains(name))
            continue;
        Statement &read = reads.emplace_back(*this, name);
        // The session's role is the one value these reads may take (the permissions of the role).
        if (read.parameterNames().contains(QStringLiteral("sessionRole"), Qt::CaseInsensitive))
            read.bind(QStringLiteral("sessionRole"), roleID);
    }
    QList<Statement *> ahead;
    for (Statement &read : reads)
        ahead << &read;
    const QList<QByteArray> cluster = {
        "SELECT @@wsrep_on AS wsrep_on, (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
        "WHERE VARIABLE_NAME = 'wsrep_ready') AS wsrep_ready",
        "SET SESSION wsrep_sync_wait = IF(@@wsrep_on = 1, GREATEST(@@session.wsrep_sync_wait, 1), "
        "@@session.wsrep_sync_wait)"};
    QList<StatementOutcome> outcomes;
    try {
        outcomes = Statement::prefetch(*this, cluster, ahead);
    } catch (const AppError &) {
        // A read ahead that cannot be sent (a value it lacks) must not cost the server: the look
        // alone, once more. A wait the user ended has cut the connection: nothing more then.
        if (!isConnected())
            return false;
        try {
            outcomes = Statement::prefetch(*this, cluster, {});
        } catch (const AppError &) {
            return false;
        }
    }
    const StatementOutcome &node = outcomes.at(0);
    if (node.failed()) {
        // A server without the variable (not MariaDB) is no cluster node; any other failure (the
        // login went through, then the node went down) makes this server no use now.
        return node.error.nativeErrorCode() == QLatin1String("1193");
    }
    if (node.rows.isEmpty() || node.rows[0].value(0).toInt() != 1)
        return true; // not a Galera node: nothing to do
    if (node.rows[0].value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
        return false;
    return !outcomes.at(1).failed();
}

bool TDataSC::serverIsHealthy(const ProfileHost &server)
{
    if (m_tlsProbe) {
        // A stopped node takes the TCP connection (the system does) but never greets: the probe
        // gives up after healthCheckTimeoutSeconds instead of the connect timeout.
        TlsProbe probe(server.host, server.port, m_tls, healthCheckTimeoutSeconds * 1000);
        if (probe.run() != TlsProbe::Result::Ok)
            return false;
    }
    const QString name = m_connectionName + QStringLiteral("-health");
    bool healthy = false;
    {
        QSqlDatabase look = QSqlDatabase::cloneDatabase(database(), name);
        look.setHostName(LoginGuard::driverHost(server.host, m_tls));
        look.setPort(server.port);
        look.setConnectOptions(connectOptions(healthCheckTimeoutSeconds, healthCheckTimeoutSeconds));
        if (look.open()) {
            QSqlQuery query(look);
            if (!query.exec(QStringLiteral("SELECT @@wsrep_on")))
                healthy = query.lastError().nativeErrorCode() == QLatin1String("1193");
            else if (query.next() && query.value(0).toInt() != 1)
                healthy = true;
            else {
                // A node that is joining, or giving its state to one, is not where to write.
                query.finish();
                healthy = query.exec(QStringLiteral("SHOW STATUS LIKE 'wsrep_local_state_comment'")) && query.next()
                    && query.value(1).toString() == QLatin1String("Synced");
                if (healthy) {
                    query.finish();
                    healthy = query.exec(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'")) && query.next()
                        && query.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
                }
            }
            query.finish();
            look.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return healthy;
}

bool TDataSC::returnToFirstServer(bool force)
{
    // Never inside a transaction, and only within the profile chosen.
    if (m_transactionOpen || !isConnected() || m_currentHost <= 0 || m_hosts.size() < 2)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!force && m_lastReturnCheck != 0 && now - m_lastReturnCheck < returnCheckIntervalSeconds * 1000)
        return false;
    m_lastReturnCheck = now;
    if (!serverIsHealthy(m_hosts.first()))
        return false;
    // The lamp stays green: the program is never without a connection here. Should the first
    // server fail between the look and the connect, the next ones are tried as usual.
    database().close();
    try {
        return connectDB() && m_currentHost == 0;
    } catch (const AppError &) {
        m_lost = true; // the next action tries the list again
        Q_EMIT connectionChanged(false);
        return false;
    }
}

bool TDataSC::ensureConnected()
{
    if (isConnected())
        return true;
    // A connection that went away (not one the user closed by a network choice) is made again to
    // the same network, the windows staying as they are.
    if (!m_lost || m_hosts.isEmpty())
        return false;
    try {
        return connectDB();
    } catch (const AppError &) {
        return false;
    }
}

QString TDataSC::currentServer() const
{
    if (!isConnected())
        return {};
    return m_host + QLatin1Char(':') + QString::number(database().port());
}

QString TDataSC::sessionCipher() const
{
    // The client library knows the cipher of its connection: no statement, no round trip.
    const char *cipher = nullptr;
    if (MYSQL *mysql = StatementRunner::clientHandle(*this))
        cipher = mysql_get_ssl_cipher(mysql);
    return cipher ? QString::fromLatin1(cipher) : QString();
}

QString TDataSC::connectErrorText(const QSqlError &error)
{
    const QString separator = QStringLiteral(" поднята ошибка, с сообщением : ");
    const QString message = error.text();
    if (error.nativeErrorCode().isEmpty()) // not an error of the server or its client library
        return QStringLiteral("QSqlDriverError") + separator + QStringLiteral("\r\n\r\n") + message;

    QString heading;
    switch (engineErrorKind(error.nativeErrorCode())) {
    case EngineErrorKind::UserPasswordInvalid:
        heading = QStringLiteral("DBConnection Error. User name or password are incorrect\r\n\r\n");
        break;
    case EngineErrorKind::PasswordExpired:
        heading = QStringLiteral("DBConnection Error. User password is expired\r\n\r\n");
        break;
    case EngineErrorKind::ServerGone:
        heading = QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n");
        break;
    case EngineErrorKind::Other:
        heading = QStringLiteral("DBConnection Error. UnknownMistake\r\n\r\n");
        break;
    }
    // The client library words its refusals in English only. Both come before any
    // authentication data is written: TLS is set up before the login packet, and a plugin
    // outside the allowed ones is refused before it is run.
    QString refusal;
    if (error.nativeErrorCode() == QLatin1String("2026"))
        refusal = QStringLiteral("Защищённое соединение (TLS) с сервером базы данных не установлено. "
                                 "Пароль на сервер не передавался. ");
    else if (error.nativeErrorCode() == QLatin1String("5010"))
        // The library names the plugin garbled in its own words; these say it all.
        return heading + QStringLiteral("QSqlError") + separator
            + QStringLiteral("Сервер базы данных потребовал способ входа, при котором пароль передаётся ему самому "
                             "(например, открытым текстом). Программа так не входит: пароль не передавался.");
    // The heading stays as it always read; what the server meant follows it in Russian.
    const QString cause = refusal.isEmpty() ? ServerErrors::cause(error) : QString();
    return heading + (cause.isEmpty() ? QString() : cause + QStringLiteral("\r\n\r\n")) + QStringLiteral("QSqlError")
        + separator + refusal + message;
}

bool TDataSC::isConnected() const
{
    return database().isOpen();
}

QSqlDatabase TDataSC::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void TDataSC::closeConnection()
{
    QSqlDatabase db = database();
    if (db.isOpen()) {
        db.close();
        Q_EMIT connectionChanged(false);
    }
}

void TDataSC::connectionLost()
{
    m_lost = isConnected() || m_lost;
    closeConnection();
}

const QStringList &TDataSC::connectionLossCodes()
{
    // Server has gone away, lost connection during a query, lost connection at reading,
    // disconnected by the server for inactivity. Over TLS a connection the server dropped shows
    // first as a TLS error (2026, "unexpected eof while reading"); it is unusable either way.
    static const QStringList lost = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2026"),
                                     QStringLiteral("2055"), QStringLiteral("4031"),
                                     // A cluster node that left the cluster refuses every statement.
                                     QStringLiteral("1047")};
    return lost;
}

bool TDataSC::isConnectionLoss(const QSqlError &error)
{
    return connectionLossCodes().contains(error.nativeErrorCode());
}

QString TDataSC::statementErrorText(const QString &heading, const QSqlError &error)
{
    if (isConnectionLoss(error))
        return heading + QStringLiteral("\nСвязь с сервером базы данных потеряна. Повторите действие: программа "
                                        "подключится к серверу заново, открытые окна останутся.\n") + error.text();
    // A right the account lacks (database, table, column, server-wide, routine).
    static const QStringList denied = {QStringLiteral("1044"), QStringLiteral("1142"), QStringLiteral("1143"),
                                       QStringLiteral("1227"), QStringLiteral("1370")};
    if (denied.contains(error.nativeErrorCode()))
        return heading + QStringLiteral("\nУ учётной записи программы на сервере базы данных нет прав на это действие; "
                                        "сообщите администратору центра.\n") + error.text();
    // A value the server refused, and the like: said in Russian before the server's own words.
    const QString cause = ServerErrors::cause(error);
    return heading + QLatin1Char('\n') + (cause.isEmpty() ? QString() : cause + QLatin1Char('\n')) + error.text();
}

void TDataSC::reportStatementError(const QSqlError &error)
{
    m_lastErrorCode = error.nativeErrorCode();
    if (isConnectionLoss(error))
        connectionLost();
}

void TDataSC::SortSQL(Statement &SortQuery, const QString &NameFieldSQL)
{
    // The field comes from a grid column, never from typed text; still, only a column name
    // may go into the text.
    static const QRegularExpression identifier(QStringLiteral("^`?[A-Za-z_][A-Za-z0-9_]*`?$"));
    if (!identifier.match(NameFieldSQL).hasMatch())
        throw AppError(QStringLiteral("Нельзя упорядочить список по полю «%1»").arg(NameFieldSQL));
    SortQuery.close();
    const QStringList lines = orderedLines(SortQuery.lines(), NameFieldSQL);
    SortQuery.setLines(lines);
    if (m_catalogue.contains(SortQuery.name()))
        m_catalogue.setLines(SortQuery.name(), lines);
    SortQuery.open();
}

QStringList TDataSC::orderedLines(QStringList lines, const QString &NameFieldSQL)
{
    // Only an order clause may be replaced: a statement whose last line is its WHERE condition
    // keeps it and gets the order appended.
    // A last line that ends with its order clause ("... and `isActive`=1 order by name") keeps
    // what comes before the clause.
    static const QRegularExpression orderLine(QStringLiteral("^\\s*ORDER\\s+BY\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trailingOrder(
        QStringLiteral("\\s+ORDER\\s+BY\\s*[`\\w.]+(\\s+(ASC|DESC))?(\\s*,\\s*[`\\w.]+(\\s+(ASC|DESC))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && orderLine.match(lines.last()).hasMatch()) {
        lines.removeLast();
    } else if (!lines.isEmpty()) {
        const QRegularExpressionMatch inline_ = trailingOrder.match(lines.last());
        if (inline_.hasMatch())
            lines.last().truncate(inline_.capturedStart());
    }
    lines << QStringLiteral("ORDER BY ") + NameFieldSQL;
    return lines;
}

void TDataSC::signInAs(const QString &account, const QString &password)
{
    m_account = account;
    m_accountPassword = password;
    closeConnection();
    QSqlDatabase db = database();
    db.setUserName(account);
    db.setPassword(password);
    connectDB();
}

void TDataSC::signOutAccount()
{
    m_account.clear();
    m_accountPassword.clear();
    closeConnection();
    QSqlDatabase db = database();
    db.setUserName(parameterValue(m_params, QStringLiteral("User_Name")));
    db.setPassword(parameterValue(m_params, QStringLiteral("Password")));
    connectDB();
}

bool TDataSC::authorization(const QString &login, const QString &Password)
{
    Statement checkPass(*this, QStringLiteral("checkPass"));
    checkPass.bind(QStringLiteral("LOGIN"), login);
    checkPass.open();
    if (checkPass.intValue(QStringLiteral("countUser")) <= 0)
        return false;
    try {
        return TBCrypt::CheckPassword(Password, checkPass.textValue(QStringLiteral("password")));
    } catch (const AppError &) {
        return false;
    }
}
