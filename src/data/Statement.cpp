/*
 * Runs named statements of the catalogue. bind() stores values under the placeholder spelling
 * found in the text, and open() and exec() both go through run(). run() converts the text to
 * positional form and lines up the bound values in that order. It then either takes a matching
 * result that prefetch() read ahead in one batch, or sends the statement itself. Prefetched
 * results sit in one file-wide list keyed by data module, text and values. They are dropped after
 * five seconds, or by any exec() not served from the list. Failures are reported to the data
 * module and raised as AppError.
 */
#include "Statement.h"

#include "AUnitDataSC.h"
#include "StatementBuilders.h"
#include "StatementRunner.h"
#include "core/AppError.h"

#include <QSqlError>
#include <QElapsedTimer>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace {

// Scans for ":name" outside quoted strings and identifiers.
QStringList findPlaceholders(const QString &text)
{
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside a quoted span, a backslash skips the next character in '' and "" but not in
        // backticks. The span ends at the same quote character.
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < text.size()
                   && (text.at(i + 1).isLetter() || text.at(i + 1) == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            // The check is case-sensitive, so ":id" and ":ID" are listed separately. spelledName()
            // returns whichever comes first.
            if (!names.contains(name))
                names << name;
            // Set to the last character of the name, so the loop's ++i resumes right after it.
            i = end - 1;
        }
    }
    return names;
}

} // namespace

Statement::Statement(TDataSC &dataModule, const QString &name)
    : m_dataModule(dataModule), m_name(name), m_lines(dataModule.catalogue().lines(name))
{
}

Statement::Statement(TDataSC &dataModule, const BuiltStatement &built)
    : m_dataModule(dataModule), m_name(built.name), m_lines(built.lines)
{
}

// Starts with no lines, so its text comes only from setText() or setLines().
Statement::Statement(TDataSC &dataModule)
    : m_dataModule(dataModule), m_name(QStringLiteral("emptySQL"))
{
}

void Statement::setText(const QString &text)
{
    setLines(text.split(QLatin1Char('\n')));
}

void Statement::setLines(const QStringList &lines)
{
    // The result of the old text is finished first, so it cannot be read as the result of the new
    // one.
    close();
    m_lines = lines;
}

QStringList Statement::parameterNames() const
{
    return findPlaceholders(text());
}

QString Statement::spelledName(const QString &param) const
{
    // Accepts the name with or without its colon, compared case-insensitively against the text's
    // placeholders.
    const QString bare = param.startsWith(QLatin1Char(':')) ? param.mid(1) : param;
    for (const QString &name : parameterNames()) {
        if (name.compare(bare, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

void Statement::bind(const QString &param, const QVariant &value)
{
    const QString name = spelledName(param);
    if (name.isEmpty())
        throw AppError(QStringLiteral("Запрос «%1» не имеет параметра «%2»").arg(m_name, param));
    m_bound.insert(name, value);
}

void Statement::bindIds(const QString &param, const QList<int> &ids)
{
    // The ids go in as one text value. [4, 7, 9] becomes "4,7,9", and an empty list becomes an
    // empty string.
    bind(param, idList(ids));
}

QString Statement::idList(const QList<int> &ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

void Statement::open()
{
    run(true);
}

void Statement::exec()
{
    run(false);
}

namespace {

// Results of statements run ahead in one batch (Statement::prefetch), each waiting for its own
// statement to be opened or executed with the same text and values.
struct Prefetched
{
    const TDataSC *dataModule;
    QByteArray text;
    QVariantList values;
    StatementOutcome outcome;
};
// Filled by prefetch() and emptied by a consumed match, by expiry, by a new prefetch(), or by any
// exec() that is not served from it.
QList<Prefetched> s_prefetched;
// What was read ahead serves the opening it was read for, not a later action.
QElapsedTimer s_prefetchedAt;
// Five seconds, measured from the end of the batch by s_prefetchedAt.
constexpr qint64 prefetchedForMs = 5000;

const QString notConnectedText = QStringLiteral("Нет соединения с базой данных: сервер не отвечает. Повторите действие "
                                                "позже или выберите другую сеть (меню «Пользователь» → «Выбор сети»).");

} // namespace

QVariantList Statement::boundValues(const QStringList &order) const
{
    // Qt would send a forgotten parameter as NULL without a word; refuse instead.
    QVariantList values;
    values.reserve(order.size());
    for (const QString &name : order) {
        const auto it = m_bound.constFind(name);
        if (it == m_bound.cend())
            throw AppError(QStringLiteral("Запросу «%1» не задан параметр «%2»").arg(m_name, name));
        values << *it;
    }
    return values;
}

void Statement::throwIfFailed(StatementOutcome &outcome)
{
    if (outcome.cancelled) {
        // A request to stop the statement may still be on its way to the server: it must find
        // no later statement of ours there. The connection goes; the next action connects anew.
        const bool stopped = outcome.error.nativeErrorCode() == QLatin1String("1317");
        // When the statement was not stopped this way, its state on the server is unknown, so the
        // connection is given up.
        if (!stopped) {
            if (outcome.error.isValid())
                m_dataModule.reportStatementError(outcome.error);
            m_dataModule.connectionLost();
        }
        // It ended by itself as the user cancelled: what it did stands, as does its result.
        if (outcome.error.isValid())
            throw AppError(QStringLiteral("Запрос «%1» отменён: ожидание ответа сервера прервано.\n"
                                          "Изменения этого действия не сохранены; при необходимости повторите его.")
                               .arg(m_name));
    } else if (outcome.failed()) {
        const QSqlError error = outcome.error;
        m_dataModule.reportStatementError(error);
        // The heading depends on whether the driver's text mentions prepare, telling a faulty
        // statement apart from a failed execution.
        const QString heading = error.driverText().contains(QLatin1String("prepare"))
            ? QStringLiteral("Ошибка в запросе «%1»:") : QStringLiteral("Ошибка при выполнении запроса «%1»:");
        throw AppError(TDataSC::statementErrorText(heading.arg(m_name), error));
    }
}

void Statement::run(bool withRows)
{
    // Any earlier result is finished before the new run.
    close();
    QStringList order;
    const QByteArray positional = StatementRunner::positional(text(), &order);
    const QVariantList values = boundValues(order);

    StatementOutcome outcome;
    if (!s_prefetched.isEmpty() && s_prefetchedAt.hasExpired(prefetchedForMs))
        s_prefetched.clear();
    // Only an exact match is used: same data module, same positional text and equal values. Each
    // result serves one opening and is then erased.
    const auto ahead = std::find_if(s_prefetched.begin(), s_prefetched.end(), [&](const Prefetched &p) {
        return p.dataModule == &m_dataModule && p.text == positional && p.values == values;
    });
    if (ahead != s_prefetched.end()) {
        outcome = std::move(ahead->outcome);
        s_prefetched.erase(ahead);
    } else {
        // A change may alter what the statements run ahead have read; another read does not.
        if (!withRows)
            s_prefetched.clear();
        if (!m_dataModule.ensureConnected())
            throw AppError(notConnectedText);
        m_dataModule.beforeStatement(m_name);
        // One round trip: the text and its values go to the server together.
        outcome = StatementRunner::run(m_dataModule, m_name, positional, values);
    }
    throwIfFailed(outcome);
    // The outcome, prefetched or not, becomes this statement's query. Only open() moves to the
    // first row, so value() reads row one before any next().
    m_query = std::move(outcome).toQuery(m_dataModule.database().driver());
    if (withRows) {
        m_open = true;
        m_query.first();
    }
}

void Statement::prefetch(const QList<Statement *> &statements)
{
    // An empty list only discards what was read ahead.
    if (statements.isEmpty()) {
        s_prefetched.clear();
        return;
    }
    prefetch(statements.first()->m_dataModule, {}, statements);
}

QList<StatementOutcome> Statement::prefetch(TDataSC &dataModule, const QList<QByteArray> &leading,
                                            const QList<Statement *> &statements)
{
    s_prefetched.clear();
    if (statements.isEmpty() && leading.isEmpty())
        return {};
    QList<QByteArray> keys;
    QList<QVariantList> keyValues;
    // Leading texts run first in the same batch. Their outcomes go back to the caller and are
    // never cached.
    QList<QByteArray> texts = leading;
    QList<QByteArray> variableTexts = leading;
    QVariantList values;
    QStringList names;
    int variable = 0;
    for (Statement *statement : statements) {
        QStringList order;
        keys << StatementRunner::positional(statement->text(), &order);
        keyValues << statement->boundValues(order);
        values += keyValues.last();
        texts << keys.last();
        // A second form of each text, numbered by one counter running across the whole batch.
        variableTexts << StatementRunner::positional(statement->text(), nullptr, &variable);
        names << statement->m_name;
    }
    if (!dataModule.ensureConnected())
        throw AppError(notConnectedText);
    for (const QString &name : std::as_const(names))
        dataModule.beforeStatement(name);
    QList<StatementOutcome> outcomes = StatementRunner::runBatch(dataModule, names.join(QStringLiteral(", ")), texts,
                                                                 variableTexts, values);
    const QList<StatementOutcome> leadingOutcomes = outcomes.mid(0, leading.size());
    for (qsizetype i = 0; i < statements.size(); ++i) {
        StatementOutcome &outcome = outcomes[leading.size() + i];
        if (outcome.cancelled) {
            // The user ended the wait: the opening ends here, with the reason.
            s_prefetched.clear();
            statements[i]->throwIfFailed(outcome);
        }
        // Failed results are not cached, so the statement's own open() or exec() sends it again
        // and reports that error there.
        if (outcome.failed()) {
            // A statement that failed in the batch runs again on its own, which reports its error
            // (and connects anew when the connection went away).
            if (TDataSC::isConnectionLoss(outcome.error))
                dataModule.reportStatementError(outcome.error);
            continue;
        }
        s_prefetched.append(Prefetched{&dataModule, keys[i], keyValues[i], std::move(outcome)});
    }
    // The expiry clock starts only once the batch has returned.
    s_prefetchedAt.start();
    return leadingOutcomes;
}

QSqlQuery Statement::takeQuery()
{
    // The caller takes over the result, and this statement is left with an empty query on the same
    // database and is no longer open.
    QSqlQuery taken = std::exchange(m_query, QSqlQuery(m_dataModule.database()));
    m_open = false;
    return taken;
}

void Statement::close()
{
    if (m_query.isActive())
        m_query.finish();
    m_open = false;
}

void Statement::next()
{
    if (m_open)
        m_query.next();
}

int Statement::recordCount() const
{
    // A size of -1, as returned when the row count is not known, shows as 0.
    return m_open ? std::max(0, m_query.size()) : 0;
}

int Statement::rowsAffected() const
{
    return m_query.numRowsAffected();
}

QVariant Statement::value(const QString &field) const
{
    // Past the last row, or when not open, a null QVariant is returned instead of an error.
    if (eof())
        return {};
    const int index = m_query.record().indexOf(field);
    // An unknown field name throws rather than returning a null value.
    if (index < 0)
        throw AppError(QStringLiteral("В результате запроса «%1» нет поля «%2»").arg(m_name, field));
    return m_query.value(index);
}
