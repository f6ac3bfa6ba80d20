#pragma once

// What the tests of the program's documents folder check: the mode bits of a file or folder as
// the system keeps them, and a umask that lets everything through while a writer runs.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace PrivateFilesCheck {

// The permission bits (0777 part) of a path, not following a last symbolic link; -1 when missing.
inline int mode(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// umask 000 for the life of the object: without the program's own care, files come out 0666
// and folders 0777.
class OpenUmask
{
public:
    OpenUmask() : m_old(::umask(0)) {}
    ~OpenUmask() { ::umask(m_old); }
    OpenUmask(const OpenUmask &) = delete;
    OpenUmask &operator=(const OpenUmask &) = delete;

private:
    mode_t m_old;
};

}
