/*
 * Saves a window's values only after checking, inside a transaction, that the rows still hold what
 * the window read. save() repeats a round of changed() and then write(), and asks the user between
 * rounds when values differ. question() builds the text of that prompt. changedIds() is a
 * ready-made changed() for a pupil's set of list ids.
 */
#include "StaleCheck.h"

#include "Statement.h"
#include "Transaction.h"
#include "core/AppError.h"

#include <algorithm>

QString StaleCheck::question(const QList<ChangedValue> &changes)
{
    QString text = QStringLiteral("Пока окно было открыто, эти данные в БД изменил другой пользователь "
                                  "(или другое окно программы):\n\r");
    const auto shown = [](const QString &value) {
        return value.isEmpty() ? QStringLiteral("(пусто)") : QStringLiteral("«%1»").arg(value);
    };
    for (const ChangedValue &change : changes)
        text += QStringLiteral("%1: в БД сейчас %2, в окне %3\n\r").arg(change.what, shown(change.inDatabase), shown(change.inWindow));
    text += QStringLiteral("Записать значения из окна вместо значений из БД?\n\r"
                           "(«Нет» — ничего не записывать; чтобы увидеть данные из БД, выберите запись в списке заново.)");
    return text;
}

bool StaleCheck::save(TDataSC &dataModule, const std::function<QList<ChangedValue>()> &changed,
                      const std::function<void()> &write, const std::function<bool(const QString &)> &ask)
{
    // Starts empty, so the first round writes only when changed() finds nothing.
    QList<ChangedValue> accepted; // what the user agreed to write over
    // Each extra round means the user agreed and the data then changed again. After ten rounds the
    // save gives up by throwing.
    for (int round = 0; round < 10; ++round) {
        QList<ChangedValue> found;
        bool written = false;
        Transaction::run(dataModule, [&] {
            // Reset inside the body because Transaction::run may run it again, and a later run
            // must not see an earlier run's flag.
            written = false;
            found = changed();
            // Ending here commits only the locking read: nothing is written.
            if (!found.isEmpty() && found != accepted)
                return;
            write();
            written = true;
        });
        if (written)
            return true;
        // A refusal ends the save with nothing written. The transaction above has already ended
        // without a write.
        if (!ask(question(found)))
            return false;
        accepted = found;
    }
    throw AppError(QStringLiteral("Изменения не сохранены: данные в БД всё время меняются. Повторите действие позже."));
}

QList<StaleCheck::ChangedValue> StaleCheck::changedIds(TDataSC &dataModule, const QString &lockingStatement, int pupilId,
                                                       const QList<int> &read, const QList<int> &saved, const QString &what,
                                                       const std::function<QString(const QList<int> &)> &names)
{
    // Sorted and deduplicated, so [3, 1, 3] and [1, 3] compare equal.
    const auto asSet = [](QList<int> ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    Statement now(dataModule, lockingStatement);
    now.bind(QStringLiteral("USERID"), pupilId);
    now.open();
    QList<int> held;
    for (; !now.eof(); now.next())
        held << now.intValue(QStringLiteral("educationListID"));
    now.close();
    // Matching the saved set also counts as no change. For example, another window that already
    // saved the same selection needs no question.
    if (asSet(held) == asSet(read) || asSet(held) == asSet(saved))
        return {};
    // All differences are reported as one entry named what, showing the held set against the set
    // being saved.
    return {{what, names(held), names(saved)}};
}
