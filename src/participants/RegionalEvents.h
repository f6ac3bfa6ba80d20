#pragma once

#include <QList>
#include <QPair>
#include <QString>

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
    // nothing; raises AppError (nothing changed) when any statement fails.
    void save(int pupilId, int classPart, const QList<int> &eventIds);

private:
    TDataSC &m_dataModule;
};

// The class of participation of one stage application, written to the application, the pupil's
// regional applications of the current period and his olympiad choice, all or nothing.
void changeClassOfParticipation(TDataSC &dataModule, int applicationId, int pupilId, int olympiadId, int classPart);
