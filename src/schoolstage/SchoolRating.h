#pragma once

#include "RatingRule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Statement;
class TDataSC;

// What the rating works on: one olympiad of the current period at the school stage and the
// ticked classes; the gender and disability choices (-1 for all) narrow what the list shows,
// never which applications "Применить к рейтингу" rates.
struct RatingFilter
{
    int eduId = 0;
    QList<int> classes;
    int gender = -1;
    int ovz = -1;

    QString classList() const; // "9,10,11"
    // Binds the conditions the list and the rated rows share (SCHOOLID is bound by the caller).
    void bindRated(Statement &statement) const;
    // Binds the list statement's filters: the shared conditions, then gender and disability.
    void bindList(Statement &statement) const;
};

// The data behind the scores and rating window, without widgets: thresholds of the area, the
// edit permission, the regulated groups, and the changes of scores and statuses.
class SchoolRating
{
public:
    explicit SchoolRating(TDataSC &dataModule);

    int areaId();

    struct ThresholdTexts
    {
        QString prizeMin, prizeMax, winner; // empty when the area has no thresholds yet
    };
    ThresholdTexts thresholds(int eduId);
    // The same for an area read before (a window reads the coordinator's area once).
    ThresholdTexts thresholds(int eduId, int areaId);

    // Editing is open only where the administrator set levelSchool = 1.
    bool editingOpen(int eduId);

    struct Group
    {
        QList<int> classes;
        int gender = -1;
        int ovz = -1;
    };
    std::optional<Group> group(int groupId);
    // Every active group of an olympiad by its id: read with the olympiad's other lists as the
    // rating window opens, so that showing a group asks the server nothing more.
    QHash<int, Group> groups(int eduId);

    // "Применить к рейтингу": stores the thresholds of the area and rates exactly the pupils the
    // filter shows, all in one transaction. Returns the number of applications rated; 0 means
    // the list was empty and nothing was changed (the thresholds neither).
    int apply(const RatingFilter &filter, const RatingRule::Thresholds &thresholds);

    void setStatus(int applicationId, int statusId);
    // A NULL result clears the score.
    void setResult(int applicationId, const QVariant &result);
    void setStatusResult(int applicationId, int statusId, const QVariant &result);

private:
    TDataSC &m_dataModule;
};
