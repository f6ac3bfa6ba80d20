/*
 * Loads every statement file of the :/sql resources into a name-to-lines table when constructed,
 * splicing in the shared parts named by "@include" lines, and serves or replaces those lines by
 * name. parse() strips blank and "--" lines from the file text. fileLines() rereads the resources
 * each time, so it never sees a replacement made with setLines().
 */
#include "StatementCatalogue.h"

#include "core/AppError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString includeMark = QStringLiteral("@include ");

// An unopenable resource throws AppError naming `what`; this is how an unknown statement or part
// surfaces.
QStringList readLines(const QString &path, const QString &what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1 не найден в каталоге запросов").arg(what));
    return StatementCatalogue::parse(QString::fromUtf8(file.readAll()));
}

} // namespace

StatementCatalogue::StatementCatalogue()
{
    QDirIterator it(QStringLiteral(":/sql"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        // completeBaseName keeps everything before the last dot, so 'a.b.sql' is stored as 'a.b'.
        const QString name = QFileInfo(it.next()).completeBaseName();
        // A missing part throws out of the constructor, so one bad @include stops the whole
        // catalogue from loading.
        m_statements.insert(name, fileLines(name));
    }
}

QStringList StatementCatalogue::fileLines(const QString &name)
{
    QStringList result;
    for (const QString &line : readLines(QStringLiteral(":/sql/%1.sql").arg(name), QStringLiteral("Запрос «%1»").arg(name))) {
        // The mark must begin the trimmed line and end in a space; a part's own lines are not
        // searched for further includes.
        if (!line.startsWith(includeMark)) {
            result << line;
            continue;
        }
        const QString part = line.mid(includeMark.size()).trimmed();
        result << readLines(QStringLiteral(":/sql/parts/%1.sql").arg(part),
                            QStringLiteral("Фрагмент «%1» запроса «%2»").arg(part, name));
    }
    return result;
}

bool StatementCatalogue::contains(const QString &name) const
{
    return m_statements.contains(name);
}

QStringList StatementCatalogue::names() const
{
    QStringList result = m_statements.keys();
    std::sort(result.begin(), result.end());
    return result;
}

QStringList StatementCatalogue::lines(const QString &name) const
{
    const auto it = m_statements.constFind(name);
    if (it == m_statements.cend())
        throw AppError(QStringLiteral("Запрос «%1» не найден в каталоге запросов").arg(name));
    return *it;
}

void StatementCatalogue::setLines(const QString &name, const QStringList &lines)
{
    // insert replaces the lines already under the name, and it can also add a name that no file
    // had.
    m_statements.insert(name, lines);
}

QStringList StatementCatalogue::parse(const QString &text)
{
    QStringList result;
    // A "--" after code on the same line stays in that line; only whole comment lines are dropped.
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        result << line;
    }
    return result;
}
