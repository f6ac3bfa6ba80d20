/*
 * Creates folders and files with the user's permissions only, and tightens folders that already
 * exist. setIfDifferent() is the shared step: it compares the nine mode bits and writes only when
 * they differ, reporting None, Made or Failed. makeFolder() and restrict() fail on Failed, and
 * tightenFolders() counts Made. makePath() builds on makeFolder() one level at a time.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

enum class Change { None, Made, Failed };

Change setIfDifferent(const QString &path, QFileDevice::Permissions wanted)
{
    // Only the mode bits count; the "user" bits Qt adds mirror the owner's for our own files.
    constexpr QFileDevice::Permissions mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((QFile::permissions(path) & mask) == wanted)
        return Change::None;
    return QFile::setPermissions(path, wanted) ? Change::Made : Change::Failed;
}

}

bool PrivateFiles::makeFolder(const QString &path)
{
    const QFileInfo info(path);
    // A failed mkdir is still accepted when the folder exists afterwards, as when it appeared in
    // between.
    if (!info.isDir() && !QDir().mkdir(path, folderPermissions) && !QFileInfo(path).isDir())
        return false;
    return setIfDifferent(path, folderPermissions) != Change::Failed;
}

bool PrivateFiles::makePath(const QString &root, const QString &path)
{
    const QString top = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    // Only the folders above root are made with mkpath and its default permissions; root itself
    // goes through makeFolder.
    if (!QFileInfo(top).isDir() && !QDir().mkpath(QFileInfo(top).path()))
        return false;
    if (!makeFolder(top))
        return false;
    if (target == top)
        return true;
    // The slash keeps a sibling out: root "/a/b" with path "/a/bc" fails here.
    if (!target.startsWith(top + QLatin1Char('/')))
        return false;
    QString made = top;
    for (const QString &part : target.mid(top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        if (!makeFolder(made))
            return false;
    }
    return true;
}

bool PrivateFiles::openNew(QFile &file, QIODevice::OpenMode mode)
{
    // The mode given to open() is filtered by the umask like any other; setting it again makes
    // the file the user's alone whatever the umask took away or let through.
    if (!file.open(mode | QIODevice::NewOnly, filePermissions))
        return false;
    // A file whose permissions could not be set is closed and removed rather than kept with the
    // umask's permissions.
    if (!file.setPermissions(filePermissions)) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

bool PrivateFiles::restrict(const QString &path)
{
    return setIfDifferent(path, filePermissions) != Change::Failed;
}

int PrivateFiles::tightenFolders(const QString &root)
{
    int changed = 0;
    const auto tighten = [&changed](const QString &folder) {
        if (setIfDifferent(folder, folderPermissions) == Change::Made)
            ++changed;
    };
    if (!QFileInfo(root).isDir())
        return 0;
    tighten(root);
    // Hidden folders are included, and links are skipped so that nothing outside root is changed.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        tighten(it.next());
    return changed;
}
