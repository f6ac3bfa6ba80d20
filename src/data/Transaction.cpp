#include "Transaction.h"

#include "AUnitDataSC.h"
#include "core/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>

Transaction::Transaction(TDataSC &dataModule)
    : m_dataModule(dataModule)
{
    if (!m_dataModule.isConnected())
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
