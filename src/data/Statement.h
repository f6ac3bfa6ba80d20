#pragma once

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;
class TDataSC;
struct BuiltStatement;
struct StatementOutcome;

// One named statement run on the data module's connection: close it, bind its parameters by
// name (case does not matter), then open it (a result with a current row) or execute it.
// Each window owns its statements, so one window closing never closes another's result.
// Failures raise AppError; a failure because the server went away also closes the connection.
class Statement
{
public:
    // A statement of the catalogue, with its text as the catalogue holds it now.
    Statement(TDataSC &dataModule, const QString &name);
    // A statement a builder made (src/data/StatementBuilders.h), under the builder's name.
    Statement(TDataSC &dataModule, const BuiltStatement &built);
    // A statement whose text the caller sets (the data module's "emptySQL").
    explicit Statement(TDataSC &dataModule);

    const QString &name() const { return m_name; }
    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // Text assembled at run time may carry only numbers; typed text is always bound.
    void setText(const QString &text);
    void setLines(const QStringList &lines);
    // The placeholders of the text, as spelled there, each once, in order of appearance.
    QStringList parameterNames() const;

    void bind(const QString &param, const QVariant &value);
    // A list of ids as one text parameter ("3,5,8"), which the statement splits on the server:
    // FIND_IN_SET(`column`, :list) for a few values, or, to find rows by their key,
    // JSON_TABLE(CONCAT('[', :list, ']'), '$[*]' COLUMNS(`id` INT PATH '$')).
    void bindIds(const QString &param, const QList<int> &ids);
    static QString idList(const QList<int> &ids);
    void clearBindings() { m_bound.clear(); }

    // Runs several statements now, as one batch (one round trip as a rule, the values bound; see
    // StatementRunner::runBatch), for a window whose opening reads several lists: each statement's
    // next open() or exec() with the same text and values takes the result read ahead instead of
    // asking the server. A change run before, or a few seconds passing, drops what was read
    // ahead. A statement that failed in the batch simply runs again on its own (and reports its
    // error then).
    static void prefetch(const QList<Statement *> &statements);
    // The same, after `leading`, texts without values run first in the same batch, whose outcomes
    // are returned (the data module's look at the server after connecting).
    static QList<StatementOutcome> prefetch(TDataSC &dataModule, const QList<QByteArray> &leading,
                                            const QList<Statement *> &statements);

    void open(); // runs a query and goes to its first row
    void exec(); // runs a statement that returns no rows
    void close();

    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || !m_query.isValid(); }
    void next();
    int recordCount() const;
    int rowsAffected() const;

    // Fields of the current row by name; no row, or NULL, reads as empty / 0.
    QVariant value(const QString &field) const;
    int intValue(const QString &field) const { return value(field).toInt(); }
    double floatValue(const QString &field) const { return value(field).toDouble(); }
    QString textValue(const QString &field) const { return value(field).toString(); }
    bool isNull(const QString &field) const { return value(field).isNull(); }

    // The executed query (e.g. for lastInsertId()).
    QSqlQuery &query() { return m_query; }
    // Hands the open result over to a model that shows it in a grid; the statement is closed.
    QSqlQuery takeQuery();

private:
    void run(bool withRows);
    QVariantList boundValues(const QStringList &order) const;
    void throwIfFailed(StatementOutcome &outcome);
    QString spelledName(const QString &param) const;

    TDataSC &m_dataModule;
    QString m_name;
    QStringList m_lines;
    QMap<QString, QVariant> m_bound; // key: the placeholder as spelled in the text
    QSqlQuery m_query;
    bool m_open = false;
};
