#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TDataSC;

// A pupil's applications for the regional events of the current period.
class RegionalEvents
{
public:
    explicit RegionalEvents(TDataSC &dataModule) : m_dataModule(dataModule) {}

    // The active events as (id, period name + " у/г. " + event name).
    QList<QPair<int, QString>> offered();
    QList<int> chosen(int pupilId);
    // Replaces the pupil's applications of the current period by the given events, all or
    // nothing; raises AppError (nothing changed) when any statement fails. `read` is the
    // pupil's events as the window read them: when the server holds others now, ask() is shown
    // both lists and decides (StaleCheck::save). Returns false when nothing was written so.
    bool save(int pupilId, int classPart, const QList<int> &eventIds, const QList<int> &read,
              const std::function<bool(const QString &question)> &ask);

private:
    QString names(const QList<int> &ids) const;

    TDataSC &m_dataModule;
    QHash<int, QString> m_names; // of offered()
};

// The class of participation of one stage application, written to the application, the pupil's
// regional applications of the current period and his olympiad choice, all or nothing.
void changeClassOfParticipation(TDataSC &dataModule, int applicationId, int pupilId, int olympiadId, int classPart);
