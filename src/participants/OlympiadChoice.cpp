/*
 * Reads the olympiads on offer and a pupil's chosen ones, and saves a new choice through
 * StaleCheck::save. A lock read sets the server's current set against the one the window read, and
 * only then are the old applications and mentor rows deleted and the new ones inserted. offered()
 * must run before names() for names to appear instead of numbers.
 */
#include "OlympiadChoice.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StaleCheck.h"
#include "data/StatementBuilders.h"
#include "data/Transaction.h"

#include <QStringList>

OlympiadChoice::OlympiadChoice(TDataSC &dataModule) : m_dataModule(dataModule) {}

QList<QPair<int, QString>> OlympiadChoice::offered()
{
    QList<QPair<int, QString>> result;
    Statement edu(m_dataModule, QStringLiteral("EDUsetUser"));
    edu.open();
    for (; !edu.eof(); edu.next())
        result.append({edu.intValue(QStringLiteral("id")), edu.textValue(QStringLiteral("nameEdu"))});
    edu.close();
    // Caches the names for names(); a repeat call overwrites the same ids.
    for (const auto &[id, name] : std::as_const(result))
        m_names.insert(id, name);
    return result;
}

QList<int> OlympiadChoice::chosen(int pupilId)
{
    QList<int> result;
    Statement edu(m_dataModule, QStringLiteral("GETeduUser"));
    edu.bind(QStringLiteral("USERID"), pupilId);
    edu.open();
    for (; !edu.eof(); edu.next())
        result << edu.intValue(QStringLiteral("educationListID"));
    edu.close();
    return result;
}

QString OlympiadChoice::names(QList<int> ids) const
{
    QStringList texts;
    for (const int id : ids)
        texts << m_names.value(id, QStringLiteral("№ %1").arg(id));
    texts.sort(Qt::CaseInsensitive);
    return texts.join(QStringLiteral(", "));
}

bool OlympiadChoice::save(int pupilId, int classPart, const QList<int> &olympiadIds, const QList<int> &read,
                          const std::function<bool(const QString &)> &ask)
{
    // An empty choice is refused before any transaction starts, so a pupil cannot be left with no
    // applications this way.
    if (olympiadIds.isEmpty())
        throw AppError(QStringLiteral("Нет выбранных олимпиад."));
    const auto changed = [&] {
        return StaleCheck::changedIds(m_dataModule, QStringLiteral("GETeduUserLock"), pupilId, read, olympiadIds,
                                      QStringLiteral("Выбранные олимпиады"), [this](const QList<int> &ids) { return names(ids); });
    };
    const auto write = [&] {
        // Both old sets are deleted first, so the inserts replace them rather than add to them.
        for (const QString &name : {QStringLiteral("DELeduUser"), QStringLiteral("DELmentor")}) {
            Statement del(m_dataModule, name);
            del.bind(QStringLiteral("USERID"), pupilId);
            del.exec();
        }
        Statement applications(m_dataModule, StatementBuilders::eduUser(pupilId, classPart, olympiadIds));
        applications.exec();
        Statement mentors(m_dataModule, StatementBuilders::mentor(pupilId, olympiadIds));
        mentors.exec();
    };
    return StaleCheck::save(m_dataModule, changed, write, ask);
}
