/*
 * Builds the Russian text shown when a write fails: what failed, where, and why. systemReason maps
 * a system error number, reason maps a Qt file error, and folderProblem asks the system about the
 * folder itself. folderNotMade and fileNotWritten put a headline with the full native path
 * together with one of these reasons. They prefer the folder's own answer when it gives one.
 * Relative paths are taken under AppEnvironment::baseDir().
 */
#include "export/WriteErrors.h"

#include "core/AppEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString fullPath(const QString &path)
{
    // cleanPath folds "." and ".." away, so "a/./b/../c" is shown as "a/c", with native
    // separators.
    const QString full = QDir::isAbsolutePath(path) ? path : AppEnvironment::baseDir() + path;
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

}

namespace WriteErrors {

QString folderNotMade(const QString &folder)
{
    const QString full = fullPath(folder);
    QString text = QStringLiteral("Не удалось создать папку \"%1\"").arg(full);
    const QFileInfo info(QDir::fromNativeSeparators(full));
    // Either the folder is in the way itself, or the one above it cannot take it.
    QString why;
    // A folder that exists as a folder is examined itself; one that is missing is judged by its
    // parent. Making "/data/out" on a read-only "/data" reports the read-only disk.
    if (info.exists() && !info.isDir())
        why = QStringLiteral("на её месте находится файл с тем же именем");
    else
        why = folderProblem(info.exists() ? info.absoluteFilePath() : info.absolutePath());
    if (!why.isEmpty())
        text += QStringLiteral(": ") + why;
    return text;
}

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    // A quota running out reads the same to the user as a full disk.
    case EDQUOT:
        return QStringLiteral("на диске нет свободного места");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в папку");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("папки нет (её удалили или диск отключён)");
    case EIO:
        return QStringLiteral("ошибка чтения или записи диска");
    case EISDIR:
        return QStringLiteral("на месте файла находится папка");
    case ENOTDIR:
        return QStringLiteral("на месте одной из папок пути находится файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    default:
        return {};
    }
}

QString folderProblem(const QString &folder)
{
    const QFileInfo info(folder);
    // The checks run from the plainest cause: missing, not a folder, a read-only disk, no space,
    // no rights. The first one that holds is reported.
    if (!info.exists())
        return QStringLiteral("папки \"%1\" нет").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    if (!info.isDir())
        return QStringLiteral("\"%1\" — файл, а не папка").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    struct statvfs disk;
    if (::statvfs(name.constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return QStringLiteral("диск с папкой \"%1\" доступен только для чтения")
                .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        // f_bavail counts the blocks an ordinary user may still take. No free inodes also stops a
        // new file, but only when the file system reports inodes at all (f_files > 0).
        if (disk.f_bavail == 0 || (disk.f_favail == 0 && disk.f_files > 0))
            return QStringLiteral("на диске с папкой \"%1\" нет свободного места")
                .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    // Creating an entry in a folder needs both write and search rights on it. When statvfs fails,
    // this is the only check left.
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("в папку \"%1\" нельзя записывать (нет прав)").arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    return {};
}

QString reason(QFileDevice::FileError error)
{
    switch (error) {
    // No error gives an empty reason, so callers add no ": " part.
    case QFileDevice::NoError: return {};
    case QFileDevice::PermissionsError: return QStringLiteral("нет прав на запись");
    case QFileDevice::OpenError: return QStringLiteral("файл не удалось открыть для записи (он занят, на его месте папка или папки нет)");
    case QFileDevice::WriteError: return QStringLiteral("ошибка записи (возможно, диск переполнен)");
    case QFileDevice::ResourceError: return QStringLiteral("не хватило места на диске или других ресурсов");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError: return QStringLiteral("файл не удалось сохранить под его именем");
    default: return QStringLiteral("ошибка файловой системы");
    }
}

QString fileNotWritten(const QString &path, const QString &reason)
{
    const QString full = fullPath(path);
    QString text = QStringLiteral("Не удалось записать файл \"%1\"").arg(full);
    // What the folder shows (a full or read-only disk, no right to write) is the real cause;
    // the error of the file itself often only guesses at it.
    const QString found = folderProblem(QFileInfo(QDir::fromNativeSeparators(full)).absolutePath());
    // For example, a file error "нет прав на запись" on a folder whose disk is full is reported as
    // the full disk.
    const QString why = found.isEmpty() ? reason : found;
    if (!why.isEmpty())
        text += QStringLiteral(": ") + why;
    return text;
}

}
