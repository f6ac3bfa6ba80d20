#include "Transaction.h"

#include "AUnitDataSC.h"

#include <QSqlDatabase>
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
    QSqlDatabase db = m_dataModule.database();
    if (!db.transaction()) {
        const QSqlError error = db.lastError();
        m_dataModule.reportStatementError(error);
        throw AppError(QStringLiteral("Не удалось начать транзакцию:\n%1").arg(error.text()));
    }
    m_dataModule.setTransactionOpen(true);
}

Transaction::~Transaction()
{
    m_dataModule.setTransactionOpen(false);
    if (m_done)
        return;
    QSqlDatabase db = m_dataModule.database();
    // On a lost connection the server has dropped the transaction already.
    if (db.isOpen())
        db.rollback();
}

void Transaction::commit()
{
    m_dataModule.beforeStatement(QStringLiteral("COMMIT"));
    QSqlDatabase db = m_dataModule.database();
    // Closed before the commit was sent: the server dropped the transaction, nothing is saved.
    if (!db.isOpen()) {
        throw AppError(QStringLiteral("Изменения не сохранены: нет соединения с сервером базы данных. Повторите действие: "
                                      "программа подключится к серверу заново, открытые окна останутся."));
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        m_dataModule.reportStatementError(error);
        // The commit went out and the line broke before its answer came back: the server may
        // have committed. Saying "not saved" here would invite the user to make it twice.
        if (TDataSC::isConnectionLoss(error))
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
