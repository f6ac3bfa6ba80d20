#include "OutputFiles.h"

#include "core/AppEnvironment.h"
#include "core/PrivateFiles.h"

bool OutputFiles::DirectoryCreate(const QString &DirectoryName)
{
    // One level only: the base folder always exists. An existing folder is closed to other
    // users too (an older version left it open).
    return PrivateFiles::makeFolder(AppEnvironment::baseDir() + DirectoryName);
}

QString OutputFiles::safeFileName(const QString &text, int maxBytes)
{
    QString name = text;
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name) {
        if (unsafe.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Leading dots hide a file; trailing blanks or dots make names some systems cannot open.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.toUtf8().size() > maxBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
