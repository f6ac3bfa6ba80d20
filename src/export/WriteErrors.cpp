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

QString reason(QFileDevice::FileError error)
{
    switch (error) {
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
    QString text = QStringLiteral("Не удалось записать файл \"%1\"").arg(fullPath(path));
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

}
