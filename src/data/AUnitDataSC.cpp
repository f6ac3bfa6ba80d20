#include "AUnitDataSC.h"

#include "LoginGuard.h"
#include "Statement.h"
#include "StatementRunner.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>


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
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connectionName);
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
    db.setUserName(parameterValue(m_params, QStringLiteral("User_Name")));
    db.setPassword(parameterValue(m_params, QStringLiteral("Password")));
    db.setPort(m_hosts.first().port);
    // The driver talks utf8mb4 by itself and compresses nothing unless asked. A dead server must
    // not freeze the window for minutes: give up connecting after a few seconds.
    // An answer that does not come in half a minute ends the wait (the user can end it sooner).
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                          .arg(connectTimeoutSeconds)
                          .arg(StatementRunner::readTimeoutSeconds);
    // The client library starts TLS only when given an SSL option: the authority's file, or,
    // without it, a cipher list that asks for TLS whenever the server offers it.
    if (m_tls.verify())
        options += QStringLiteral(";SSL_CA=") + m_tls.caFile;
    else
        options += QStringLiteral(";SSL_CIPHER=HIGH:!aNULL:!eNULL:!MD5:!RC4:!3DES");
    db.setConnectOptions(options);
    return connectDB();
}

bool TDataSC::connectDB()
{
    if (m_hosts.isEmpty())
        m_hosts = {ProfileHost{m_host, database().port()}};
    // The servers in the profile's order; one that cannot be reached, or a cluster node that is
    // not ready, gives way to the next. Any other refusal (password, certificate) is final.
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
    if (!db.open()) {
        // The lamp shows red from the first failed attempt on, not only after a disconnect.
        Q_EMIT connectionChanged(false);
        const QSqlError failure = db.lastError();
        // Only now a look at the server, to say in plain words what is wrong with its TLS: the
        // login connection above has refused such a server by itself, and a good server is
        // not asked twice (a round trip costs a school's link tens of milliseconds).
        TlsProbe probe(m_host, db.port(), m_tls, connectTimeoutSeconds * 1000);
        const TlsProbe::Result checked = m_tlsProbe ? probe.run() : TlsProbe::Result::Ok;
        if (checked != TlsProbe::Result::Ok && checked != TlsProbe::Result::Unreachable) {
            m_lastErrorCode.clear();
            const QString heading = checked == TlsProbe::Result::NoGreeting
                ? QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n") : QString();
            throw AppError(heading + QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n")
                           + probe.message());
        }
        m_lastErrorCode = engineErrorKind(failure.nativeErrorCode()) == EngineErrorKind::ServerGone
            ? QStringLiteral("unreachable") : failure.nativeErrorCode();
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
    QSqlQuery query(database());
    // Not a Galera node (or a server without the variable): nothing to do.
    if (!query.exec(QStringLiteral("SELECT @@wsrep_on")) || !query.next() || query.value(0).toInt() != 1)
        return true;
    query.finish();
    if (!query.exec(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'")) || !query.next()
        || query.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
        return false;
    query.finish();
    return query.exec(QStringLiteral("SET SESSION wsrep_sync_wait = GREATEST(@@session.wsrep_sync_wait, 1)"));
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
    return heading + QStringLiteral("QSqlError") + separator + refusal + message;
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
    return heading + QLatin1Char('\n') + error.text();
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
