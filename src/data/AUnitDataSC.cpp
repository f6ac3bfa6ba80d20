#include "AUnitDataSC.h"

#include "Statement.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

TDataSC *DataSC = nullptr;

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
    db.setHostName(parameterValue(m_params, QStringLiteral("Server")));
    db.setDatabaseName(parameterValue(m_params, QStringLiteral("Database")));
    db.setUserName(parameterValue(m_params, QStringLiteral("User_Name")));
    db.setPassword(parameterValue(m_params, QStringLiteral("Password")));
    db.setPort(parameterValue(m_params, QStringLiteral("Port")).toInt());
    // The driver talks utf8mb4 by itself and compresses nothing unless asked. A dead server must
    // not freeze the window for minutes: give up connecting after a few seconds.
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=120;MYSQL_OPT_WRITE_TIMEOUT=120")
                          .arg(connectTimeoutSeconds);
    // The client library starts TLS only when given an SSL option. With the authority's file it
    // also checks the server's certificate chain and dates; without it, a cipher list asks for
    // TLS whenever the server offers it.
    if (m_tls.verify())
        options += QStringLiteral(";SSL_CA=") + m_tls.caFile;
    else
        options += QStringLiteral(";SSL_CIPHER=HIGH:!aNULL:!eNULL:!MD5:!RC4:!3DES");
    db.setConnectOptions(options);
    return connectDB();
}

bool TDataSC::connectDB()
{
    QSqlDatabase db = database();
    // Before the client library logs in: is there TLS, and is the certificate the right one.
    TlsProbe probe(db.hostName(), db.port(), m_tls, connectTimeoutSeconds * 1000);
    const TlsProbe::Result checked = probe.run();
    if (checked != TlsProbe::Result::Ok && checked != TlsProbe::Result::Unreachable) {
        Q_EMIT connectionChanged(false);
        const QString heading = checked == TlsProbe::Result::NoGreeting
            ? QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n") : QString();
        throw AppError(heading + QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n")
                       + probe.message());
    }
    if (!db.open()) {
        // The lamp shows red from the first failed attempt on, not only after a disconnect.
        Q_EMIT connectionChanged(false);
        throw AppError(connectErrorText(db.lastError()));
    }
    // The client library falls back to plain text without a word when the server stops
    // offering TLS between the look above and the login.
    if (m_tls.mustHaveTls() && sessionCipher().isEmpty()) {
        db.close();
        Q_EMIT connectionChanged(false);
        throw AppError(QStringLiteral("ESecureConnection поднята ошибка, с сообщением : \r\n\r\n"
                                      "Соединение с сервером базы данных установлено без шифрования (TLS) и закрыто."));
    }
    Q_EMIT connectionChanged(true);
    return db.isOpen();
}

QString TDataSC::sessionCipher() const
{
    QSqlQuery status(database());
    if (!status.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) || !status.next())
        return {};
    return status.value(1).toString();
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
    // The client library words its TLS failures in English only.
    const QString tls = error.nativeErrorCode() == QLatin1String("2026")
        ? QStringLiteral("Защищённое соединение (TLS) с сервером базы данных не установлено. ") : QString();
    return heading + QStringLiteral("QSqlError") + separator + tls + message;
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
    closeConnection();
}

const QStringList &TDataSC::connectionLossCodes()
{
    // Server has gone away, lost connection during a query, lost connection at reading,
    // disconnected by the server for inactivity. Over TLS a connection the server dropped shows
    // first as a TLS error (2026, "unexpected eof while reading"); it is unusable either way.
    static const QStringList lost = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2026"),
                                     QStringLiteral("2055"), QStringLiteral("4031")};
    return lost;
}

bool TDataSC::isConnectionLoss(const QSqlError &error)
{
    return connectionLossCodes().contains(error.nativeErrorCode());
}

QString TDataSC::statementErrorText(const QString &heading, const QSqlError &error)
{
    if (isConnectionLoss(error))
        return heading + QStringLiteral("\nСвязь с сервером базы данных потеряна. Выберите сеть (меню «Пользователь» → "
                                        "«Выбор сети») и повторите действие.\n") + error.text();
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
