#pragma once

#include <QFileDevice>
#include <QString>

// The one wording of a failed write, shown the same way by every window: what failed and where,
// in Russian, with the full path in the system's separators.
namespace WriteErrors {

// "Не удалось создать папку \"<full path>\""; a relative folder is taken beside the executable.
QString folderNotMade(const QString &folder);
// "Не удалось записать файл \"<full path>\"" and the reason when there is one.
QString fileNotWritten(const QString &path, const QString &reason = QString());
// What a file error means for the user, in Russian (the system's own texts are English).
QString reason(QFileDevice::FileError error);

}
