#include "Transaction.h"

#include "AUnitDataSC.h"
#include "StatementRunner.h"

#include <QSqlError>

namespace {

// What a user reads after a commit whose answer was lost.
const char *const unknownLine =
    "Связь с сервером прервалась в момент сохранения: изменения могли быть сохранены. "
    "Прежде чем повторять действие, откройте список заново и проверьте, записаны ли они.";

} // namespace

Transaction::Transaction(TDataSC &dataModule)
    : m_dataModule(dataModule)
{
    if (!m_dataModule.ensureConnected())
        throw AppError(QStringLiteral("Нет соединения с базой данных. Выберите сеть (меню «Пользователь» → «Выбор сети»)."));
    // Like every statement, on the worker: the windows stay painted and "Отмена" ends the wait.
    const StatementOutcome begun = StatementRunner::runCommand(m_dataModule, QStringLiteral("START TRANSACTION"),
                                                               "START TRANSACTION");
    if (begun.failed()) {
        // Cancelled: a request to stop may still be on its way; the connection goes, and with it
        // whatever the server began.
        if (begun.cancelled)
            m_dataModule.connectionLost();
        else
            m_dataModule.reportStatementError(begun.error);
        throw AppError(begun.cancelled ? QStringLiteral("Не удалось начать транзакцию: ожидание ответа сервера прервано.")
                                       : QStringLiteral("Не удалось начать транзакцию:\n%1").arg(begun.error.text()));
    }
    m_dataModule.setTransactionOpen(true);
}

Transaction::~Transaction()
{
    m_dataModule.setTransactionOpen(false);
    if (m_done)
        return;
    // On a lost connection the server has dropped the transaction already. A rollback that fails
    // or is cancelled leaves the connection unusable: it goes, and the server rolls back.
    if (!m_dataModule.isConnected())
        return;
    const StatementOutcome undone = StatementRunner::runCommand(m_dataModule, QStringLiteral("ROLLBACK"), "ROLLBACK");
    if (undone.failed())
        m_dataModule.connectionLost();
}

void Transaction::commit()
{
    m_dataModule.beforeStatement(QStringLiteral("COMMIT"));
    // Closed before the commit was sent: the server dropped the transaction, nothing is saved.
    if (!m_dataModule.isConnected()) {
        throw AppError(QStringLiteral("Изменения не сохранены: нет соединения с сервером базы данных. Повторите действие: "
                                      "программа подключится к серверу заново, открытые окна останутся."));
    }
    const StatementOutcome committed = StatementRunner::runCommand(m_dataModule, QStringLiteral("COMMIT"), "COMMIT");
    if (committed.cancelled && !committed.error.isValid()) {
        // The server answered the commit as the user cancelled: it is saved. A request to stop
        // may still be on its way to the server; the connection goes, the next action connects anew.
        m_dataModule.connectionLost();
    } else if (committed.failed()) {
        // "Отмена" during the commit cuts the connection when the server does not answer at once:
        // like a line that broke, nobody knows then whether the server committed.
        const QSqlError error = committed.error.isValid()
            ? committed.error
            : QSqlError(QStringLiteral("Unable to commit transaction"), QStringLiteral("cancelled"),
                        QSqlError::ConnectionError, QStringLiteral("2013"));
        m_dataModule.reportStatementError(error);
        if (committed.cancelled)
            m_dataModule.connectionLost();
        // The commit went out and the line broke before its answer came back: the server may
        // have committed. Saying "not saved" here would invite the user to make it twice.
        if (committed.cancelled || TDataSC::isConnectionLoss(error))
            throw CommitOutcomeUnknown(
                QStringLiteral("Неизвестно, сохранены ли изменения.\nСвязь с сервером базы данных потеряна; при "
                               "следующем действии программа подключится к серверу заново, открытые окна останутся.\n")
                + error.text() + QLatin1Char('\n') + QString::fromUtf8(unknownLine));
        throw AppError(TDataSC::statementErrorText(QStringLiteral("Изменения не сохранены: не удалось завершить транзакцию."), error));
    }
    m_done = true;
    m_dataModule.setTransactionOpen(false);
}

QString Transaction::unknownOutcomeNote(const AppError &error)
{
    if (!dynamic_cast<const CommitOutcomeUnknown *>(&error))
        return {};
    return QStringLiteral("\n\r") + QString::fromUtf8(unknownLine);
}

void Transaction::run(TDataSC &dataModule, const std::function<void()> &change)
{
    for (int attempt = 1;; ++attempt) {
        dataModule.clearLastErrorCode();
        try {
            Transaction transaction(dataModule);
            change();
            transaction.commit();
            return;
        } catch (const CommitOutcomeUnknown &) {
            throw; // may be saved: never made a second time
        } catch (const AppError &e) {
            // 1213: the server rolled the change back because another one took the same rows at
            // the same time (on a cluster: committed them first on another node).
            if (dataModule.lastErrorCode() != QLatin1String("1213"))
                throw;
            if (attempt >= 2)
                throw AppError(QStringLiteral("Изменения не сохранены: те же данные в это же время изменил другой "
                                              "пользователь. Обновите список и повторите действие.\n")
                               + e.message());
        }
    }
}
