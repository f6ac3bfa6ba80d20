#pragma once

#include <QFileDevice>
#include <QString>

class QFile;

// The program's documents folder holds children's personal data (registration cards with
// passwords, lists with SNILS numbers and birth dates, diplomas): everything written there is
// for the user alone, folders 0700 and files 0600, whatever the umask says. Every writer under
// AppEnvironment::baseDir() goes through here.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions folderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder (the folders above it must be there) and gives it, new or old, the user's
// permissions only; false when it is not a folder afterwards or its permissions cannot be set.
bool makeFolder(const QString &path);
// Makes the folder with every missing folder from `root` down to it; `root` and each folder
// below it get the user's permissions only, the folders above `root` are left as they are.
bool makePath(const QString &root, const QString &path);

// Creates a new file for writing (failing when the name is taken), readable by the user alone
// from its first byte.
bool openNew(QFile &file, QIODevice::OpenMode mode = QIODevice::WriteOnly);
// Gives a file written by another means (a library, QSaveFile, QImage::save) the user's
// permissions only.
bool restrict(const QString &path);

// Folders an older version left open to others: `root` and every folder below it (symbolic
// links are not followed) get the user's permissions only. Returns how many were changed.
int tightenFolders(const QString &root);

}
