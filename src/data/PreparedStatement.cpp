/*
 * Runs one catalogue statement many times on a single QSqlQuery that is prepared on the first
 * exec(). The constructor takes the text and parameter names from a Statement, and bind() keeps
 * values by lower-case name across executions. Each exec() checks the connection, calls the data
 * module's hook, prepares if needed, binds every parameter and executes. Any failure goes through
 * fail(), which reports the error, clears the prepared flag and throws.
 */
#include "PreparedStatement.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QSqlError>

PreparedStatement::PreparedStatement(TDataSC &dataModule, const QString &name)
    : m_dataModule(dataModule), m_name(name)
{
    Statement statement(dataModule, name);
    m_text = statement.text();
    m_parameters = statement.parameterNames();
}

void PreparedStatement::bind(const QString &param, const QVariant &value)
{
    m_bound.insert(param.toLower(), value);
}

void PreparedStatement::fail(const QString &heading)
{
    const QSqlError error = m_query.lastError();
    m_dataModule.reportStatementError(error);
    // With the flag cleared, the next exec() builds a fresh query and prepares it again rather
    // than reusing one in an unknown state.
    m_prepared = false;
    throw AppError(TDataSC::statementErrorText(heading.arg(m_name), error));
}

void PreparedStatement::exec()
{
    if (!m_dataModule.isConnected())
        throw AppError(QStringLiteral("Нет соединения с базой данных. Выберите сеть (меню «Пользователь» → «Выбор сети»)."));
    m_dataModule.beforeStatement(m_name);
    if (!m_prepared) {
        m_query = QSqlQuery(m_dataModule.database());
        if (!m_query.prepare(m_text))
            fail(QStringLiteral("Ошибка в запросе «%1»:"));
        m_prepared = true;
    }
    // Names are matched through toLower(), so a value bound as "USERID" serves ":userId". A value
    // that is never bound throws before the query runs.
    for (const QString &name : std::as_const(m_parameters)) {
        const auto it = m_bound.constFind(name.toLower());
        if (it == m_bound.cend())
            throw AppError(QStringLiteral("Запросу «%1» не задан параметр «%2»").arg(m_name, name));
        m_query.bindValue(QLatin1Char(':') + name, *it);
    }
    if (!m_query.exec())
        fail(QStringLiteral("Ошибка при выполнении запроса «%1»:"));
}
