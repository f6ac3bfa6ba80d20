#pragma once

#include <QFileDevice>
#include <QString>

// The one wording of a failed write, shown the same way by every window: what failed and where,
// in Russian, with the full path in the system's separators.
namespace WriteErrors {

// "Не удалось создать папку \"<full path>\"" and, when it can be told, why (a file in its place,
// no right to write in the folder above, a read-only or full disk); a relative folder is taken
// in the program's documents folder.
QString folderNotMade(const QString &folder);
// What a system error number means for a write, in Russian ("на диске нет свободного места");
// empty for a number that says nothing about writing.
QString systemReason(int errorNumber);
// Why nothing can be written into `folder` as far as the system tells: no such folder, a file
// in its place, no right to write, a read-only disk, no free space; empty when none of these.
QString folderProblem(const QString &folder);
// "Не удалось записать файл \"<full path>\"" and the reason: what the folder shows when it shows
// something (a full or read-only disk, no right to write, no folder), otherwise `reason`.
QString fileNotWritten(const QString &path, const QString &reason = QString());
// What a file error means for the user, in Russian (the system's own texts are English).
QString reason(QFileDevice::FileError error);

}
