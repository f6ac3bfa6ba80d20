#include "StatementCatalogue.h"

#include "core/AppError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

StatementCatalogue::StatementCatalogue()
{
    QDirIterator it(QStringLiteral(":/sql"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            m_statements.insert(QFileInfo(file.fileName()).completeBaseName(),
                                parse(QString::fromUtf8(file.readAll())));
    }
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
    m_statements.insert(name, lines);
}

QStringList StatementCatalogue::parse(const QString &text)
{
    QStringList result;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        result << line;
    }
    return result;
}
