#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TDataSC;

// A pupil's applications for olympiads in the current period and their bare mentor rows.
// Saving replaces both sets in one transaction.
class OlympiadChoice
{
public:
    explicit OlympiadChoice(TDataSC &dataModule);

    // The olympiads that may be chosen, as (id, name), in the server's order.
    QList<QPair<int, QString>> offered();
    // The olympiads the pupil applied for in the current period.
    QList<int> chosen(int pupilId);
    // Replaces the pupil's applications and mentor rows of the current period by the given
    // olympiads; raises AppError after undoing everything when any step fails.
    void save(int pupilId, int classPart, const QList<int> &olympiadIds);

private:
    TDataSC &m_dataModule;
};
