/*
 * Reads the loopback file server's key=value description file again on each call and answers from
 * it: whether the server is up (a "port" key exists), its port and base URL, the folder it serves,
 * and the request log. A missing description gives an empty map, so port() reads 0 and root()
 * reads "".
 */
#include "TestFiles.h"

#include <QFile>
#include <QHash>

namespace {

QHash<QString, QString> description()
{
    QHash<QString, QString> values;
    QFile file(QStringLiteral(KEVRAN_TEST_FILES_ENV));
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        // eq > 0 skips lines without '=' and lines with an empty key; the value keeps everything
        // after the first '=', so "root=/a=b" gives "/a=b".
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

}

bool TestFiles::available()
{
    return description().contains(QStringLiteral("port"));
}

int TestFiles::port()
{
    return description().value(QStringLiteral("port")).toInt();
}

QString TestFiles::baseUrl()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString TestFiles::root()
{
    return description().value(QStringLiteral("root"));
}

QStringList TestFiles::requests()
{
    QFile file(description().value(QStringLiteral("log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing log gives an empty list, and SkipEmptyParts drops the empty piece after the final
    // newline.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
