#pragma once

#include <QDate>
#include <QString>

// The two facts of the outside world every window reads: the folder that output folders are
// created in (beside the executable) and today's date. Tests point both somewhere fixed.
namespace AppEnvironment {

// The base folder, always ending in a path separator.
QString baseDir();
void setBaseDir(const QString &dir);

QDate today();
void setToday(const QDate &date); // an invalid date returns to the local clock

}
