#include "AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString s_baseDir;
QDate s_today;
}

QString AppEnvironment::baseDir()
{
    QString dir = s_baseDir.isEmpty() ? QCoreApplication::applicationDirPath() : s_baseDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void AppEnvironment::setBaseDir(const QString &dir)
{
    s_baseDir = dir;
}

QDate AppEnvironment::today()
{
    return s_today.isValid() ? s_today : QDate::currentDate();
}

void AppEnvironment::setToday(const QDate &date)
{
    s_today = date;
}
