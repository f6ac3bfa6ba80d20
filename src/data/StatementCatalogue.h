#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The named statements of the program. Each one's SQL lives in its own file under :/sql/,
// kept as lines so that a re-sort can replace the last line (its ORDER BY). A changed text
// is remembered for as long as the catalogue lives, i.e. for the whole run.
// Lines several statements must share (conditions that have to stay in step) live in a part,
// :/sql/parts/<part>.sql, which a statement takes with a line "@include <part>".
class StatementCatalogue
{
public:
    StatementCatalogue(); // loads every :/sql/*.sql

    bool contains(const QString &name) const;
    QStringList names() const; // sorted
    QStringList lines(const QString &name) const; // raises AppError for an unknown name
    void setLines(const QString &name, const QStringList &lines);

    // The lines of an SQL file: "--" comment lines and blank lines dropped, since Qt would
    // take ":word" inside a comment for a placeholder.
    static QStringList parse(const QString &text);
    // The lines of the statement's file with its parts taken in, as shipped (a re-sort does
    // not change them); raises AppError for an unknown statement or part.
    static QStringList fileLines(const QString &name);

private:
    QHash<QString, QStringList> m_statements;
};
