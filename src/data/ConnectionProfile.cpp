/*
 * Builds the two built-in connection profiles from build-time settings and turns a profile into
 * the "name=value" parameter list that is applied to a connection. parameterValue reads one item
 * back from such a list, and profileHosts splits a comma-separated Server value into host and port
 * pairs.
 */
#include "ConnectionProfile.h"

#include "BuildProfiles.h"

QString DEcryptText(const QString &TextToEncrypt, int Key)
{
    QString result;
    result.reserve(TextToEncrypt.size());
    for (const QChar c : TextToEncrypt)
        result += QChar(static_cast<char16_t>((c.unicode() - Key) & 0xFFFF));
    return result;
}

ProfileTable builtInProfiles()
{
    const QString base = QString::fromUtf8(BuildProfiles::database);
    // Signed out, the program is connected as the sign-in account of the coordinators' views
    // database: its password is its name, for it reads no school's data. Signing in reconnects
    // as the coordinator's own account (TDataSC::signInAs).
    QString user = QStringLiteral("User_Name=") + base + QStringLiteral("_signin");
    QString database = QStringLiteral("Database=") + base + QStringLiteral("_school");
    auto password = [base]() -> QString { return QStringLiteral("Password=") + base + QStringLiteral("_signin"); };
    // With this build flag set, both profiles use the fixed user name and the base database
    // instead of the per-school sign-in account.
    if (BuildProfiles::sharedAccountUnsafe) {
        user = QStringLiteral("User_Name=olimp");
        database = QStringLiteral("Database=") + base;
    }
    // Decrypted separately for each profile, as the password is never kept in plain.
    auto sharedPassword = []() -> QString {
        return QStringLiteral("Password=")
            + DEcryptText(QString::fromUtf8(BuildProfiles::passwordText), BuildProfiles::passwordKey);
    };
    // The two rows differ only in server and port; their order matches NetInternet and
    // NetIntranet.
    return {{
        {user, BuildProfiles::sharedAccountUnsafe ? sharedPassword() : password(),
         QStringLiteral("Server=") + QString::fromUtf8(BuildProfiles::internetHost), database,
         QStringLiteral("Port=") + QString::fromUtf8(BuildProfiles::internetPort)},
        {user, BuildProfiles::sharedAccountUnsafe ? sharedPassword() : password(),
         QStringLiteral("Server=") + QString::fromUtf8(BuildProfiles::intranetHost), database,
         QStringLiteral("Port=") + QString::fromUtf8(BuildProfiles::intranetPort)},
    }};
}

QStringList connectionParameters(const ProfileRow &profile)
{
    return {
        profile[ItemServer], profile[ItemDatabase], profile[ItemUser], profile[ItemPassword], profile[ItemPort],
        QStringLiteral("DriverName=MySQL"),
        QStringLiteral("DriverID=MySQL"),
        QStringLiteral("CharacterSet=utf8"),
        QStringLiteral("Compress=false"),
        QStringLiteral("TinyIntFormat=tifBoolean"),
    };
}

QString parameterValue(const QStringList &parameters, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &item : parameters) {
        // The name is matched without regard to case, and the first matching item wins.
        if (item.startsWith(prefix, Qt::CaseInsensitive))
            return item.mid(prefix.size());
    }
    return {};
}

QList<ProfileHost> profileHosts(const QString &server, int defaultPort)
{
    QList<ProfileHost> hosts;
    // For example, "db1,db2:3307" with defaultPort 3306 gives db1:3306 and db2:3307. A port
    // outside 1..65535, or an entry that starts with ":", keeps the whole entry as the host and
    // uses defaultPort.
    for (const QString &item : server.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = item.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int port = colon > 0 ? entry.mid(colon + 1).toInt(&ok) : 0;
        if (ok && port > 0 && port < 65536)
            hosts.append({entry.left(colon), port});
        else
            hosts.append({entry, defaultPort});
    }
    // An empty or blank server still yields one host, with the trimmed text as its name and
    // defaultPort.
    if (hosts.isEmpty())
        hosts.append({server.trimmed(), defaultPort});
    return hosts;
}
