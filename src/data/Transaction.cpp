#include "Transaction.h"

#include "AUnitDataSC.h"
#include "core/AppError.h"

#include <QSqlDatabase>
#include <functional>
#include <QSqlError>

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
}

Transaction::~Transaction()
{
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
    if (!db.isOpen() || !db.commit()) {
        const QSqlError error = db.lastError();
        m_dataModule.reportStatementError(error);
        throw AppError(TDataSC::statementErrorText(QStringLiteral("Изменения не сохранены: не удалось завершить транзакцию."), error));
    }
    m_done = true;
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
