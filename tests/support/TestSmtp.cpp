#include "TestSmtp.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QHash<QString, QString> environment()
{
    QHash<QString, QString> values;
    QFile file(QStringLiteral(KEVRAN_TEST_SMTP_ENV));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // eq > 0 skips lines without '=' and lines with an empty key; the value keeps everything
        // after the first '='.
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

} // namespace

bool TestSmtp::available()
{
    return environment().contains(QStringLiteral("SMTP_PORT"));
}

MailProfile TestSmtp::profile()
{
    const auto env = environment();
    MailProfile profile;
    profile.server = QStringLiteral("127.0.0.1");
    profile.port = env.value(QStringLiteral("SMTP_PORT")).toInt();
    profile.mailbox = env.value(QStringLiteral("SMTP_USER"));
    profile.password = env.value(QStringLiteral("SMTP_PASSWORD"));
    profile.displayName = MailProfile::builtIn().displayName;
    profile.caFile = env.value(QStringLiteral("SMTP_CA"));
    return profile;
}

QString TestSmtp::untrustedCaFile()
{
    return environment().value(QStringLiteral("SMTP_UNTRUSTED_CA"));
}

QList<TestSmtp::ReceivedMail> TestSmtp::messagesTo(const QString &address)
{
    QList<ReceivedMail> found;
    const QDir dir(environment().value(QStringLiteral("SMTP_MAILDIR")));
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that does not parse gives an empty object with no recipients, so it is skipped.
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        ReceivedMail mail;
        for (const QJsonValue &r : o.value(QStringLiteral("rcpt_tos")).toArray())
            mail.recipients << r.toString();
        if (!mail.recipients.contains(address, Qt::CaseInsensitive))
            continue;
        mail.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        mail.fromName = o.value(QStringLiteral("from_name")).toString();
        mail.fromAddress = o.value(QStringLiteral("from_address")).toString();
        mail.to = o.value(QStringLiteral("to")).toString();
        mail.subject = o.value(QStringLiteral("subject")).toString();
        mail.date = o.value(QStringLiteral("date")).toString();
        mail.messageId = o.value(QStringLiteral("message_id")).toString();
        mail.contentType = o.value(QStringLiteral("content_type")).toString();
        mail.charset = o.value(QStringLiteral("charset")).toString();
        mail.body = o.value(QStringLiteral("body")).toString();
        // chopped(5) removes ".json", so "0001.json" pairs with "0001.eml"; without that file raw
        // stays empty.
        QFile raw(dir.filePath(name.chopped(5) + QStringLiteral(".eml")));
        if (raw.open(QIODevice::ReadOnly))
            mail.raw = raw.readAll();
        found << mail;
    }
    return found;
}
