/*
 * Reads the regional events on offer and a pupil's chosen ones, and saves a new choice under
 * StaleCheck::save. It also sets a stage application's class of participation in one transaction.
 * The names cache filled by offered() serves names(), which renders event lists for StaleCheck's
 * question.
 */
#include "RegionalEvents.h"

#include "data/StaleCheck.h"
#include "data/Statement.h"
#include "data/Transaction.h"

QList<QPair<int, QString>> RegionalEvents::offered()
{
    QList<QPair<int, QString>> result;
    Statement events(m_dataModule, QStringLiteral("viewSubjectsReg"));
    events.open();
    for (; !events.eof(); events.next())
        result.append({events.intValue(QStringLiteral("id")), events.textValue(QStringLiteral("nameEdu"))});
    // Fills the cache that names() reads.
    for (const auto &[id, name] : std::as_const(result))
        m_names.insert(id, name);
    return result;
}

QList<int> RegionalEvents::chosen(int pupilId)
{
    QList<int> result;
    Statement events(m_dataModule, QStringLiteral("GETeduUserReg"));
    events.bind(QStringLiteral("USERID"), pupilId);
    events.open();
    for (; !events.eof(); events.next())
        result << events.intValue(QStringLiteral("educationListID"));
    return result;
}

QString RegionalEvents::names(const QList<int> &ids) const
{
    QStringList texts;
    for (const int id : ids)
        texts << m_names.value(id, QStringLiteral("№ %1").arg(id));
    texts.sort(Qt::CaseInsensitive);
    return texts.join(QStringLiteral(", "));
}

bool RegionalEvents::save(int pupilId, int classPart, const QList<int> &eventIds, const QList<int> &read,
                          const std::function<bool(const QString &)> &ask)
{
    const auto changed = [&] {
        // GETeduUserRegLock reads the pupil's current events for StaleCheck to set against `read`;
        // names() renders the event lists for the question.
        return StaleCheck::changedIds(m_dataModule, QStringLiteral("GETeduUserRegLock"), pupilId, read, eventIds,
                                      QStringLiteral("Мероприятия"), [this](const QList<int> &ids) { return names(ids); });
    };
    const auto write = [&] {
        // The code deletes all of the pupil's applications, then inserts each chosen event. An
        // empty eventIds is not refused here, so it leaves the pupil with no regional
        // applications.
        Statement remove(m_dataModule, QStringLiteral("DELeduUserReg"));
        remove.bind(QStringLiteral("USERID"), pupilId);
        remove.exec();
        Statement insert(m_dataModule, QStringLiteral("INSeduUserReg"));
        // One statement is bound again and run once for each id, and every row carries the same
        // class of participation.
        for (const int id : eventIds) {
            insert.bind(QStringLiteral("USERID"), pupilId);
            insert.bind(QStringLiteral("EDUCATIONLISTID"), id);
            insert.bind(QStringLiteral("CLASSPART"), classPart);
            insert.exec();
        }
    };
    return StaleCheck::save(m_dataModule, changed, write, ask);
}

void changeClassOfParticipation(TDataSC &dataModule, int applicationId, int pupilId, int olympiadId, int classPart)
{
    // The application, the pupil's regional applications and his choice of that olympiad all get
    // the same class; when any update fails, none of them does.
    Transaction::run(dataModule, [&] {
        Statement application(dataModule, QStringLiteral("UPDclassPart"));
        application.bind(QStringLiteral("CLASSPART"), classPart);
        application.bind(QStringLiteral("ID"), applicationId);
        application.exec();
        Statement regional(dataModule, QStringLiteral("UPDclassPartReg"));
        regional.bind(QStringLiteral("CLASSPART"), classPart);
        regional.bind(QStringLiteral("USERID"), pupilId);
        regional.exec();
        Statement choice(dataModule, QStringLiteral("UPDclassPartEdu"));
        choice.bind(QStringLiteral("CLASSPART"), classPart);
        choice.bind(QStringLiteral("USERSID"), pupilId);
        choice.bind(QStringLiteral("EDUCATIONLISTID"), olympiadId);
        choice.exec();
    });
}
