#include "export/WriteErrors.h"

#include "core/AppEnvironment.h"

#include <QDir>

namespace {

QString fullPath(const QString &path)
{
    const QString full = QDir::isAbsolutePath(path) ? path : AppEnvironment::baseDir() + path;
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

}

namespace WriteErrors {

QString folderNotMade(const QString &folder)
{
    return QStringLiteral("Не удалось создать папку \"%1\"").arg(fullPath(folder));
}

QString fileNotWritten(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Не удалось записать файл \"%1\"").arg(fullPath(path));
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

}
