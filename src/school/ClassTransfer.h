#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TDataSC;

// Changes of the class of study: one pupil or a group set to a class, and the yearly transfer
// of the whole school (class 11 blocked, every other class one up), in the pupils' personal
// data and in their participation records of the current year. Each change is one transaction:
// it is made whole or not at all.
class ClassTransfer
{
public:
    explicit ClassTransfer(TDataSC &dataModule);

    struct Pupils
    {
        int total = 0;     // pupil accounts of the school with a class from 1 to 11
        int graduates = 0; // of them in class 11
    };
    Pupils countPupils(int schoolID) const;

    // Sets the class (1 to 11) of every pupil given; raises AppError for another class.
    void setClass(const QList<int> &userIds, int classStudy);

    // Reports the progress bar's position and maximum.
    using Progress = std::function<void(int value, int maximum)>;
    // The transfer: class 11 is blocked, every pupil of classes 1 to 10 moves up by one (in the
    // personal data and the current year's records), exactly once, in one transaction. Returns
    // the number of pupils handled. The transaction records the school and the school year
    // (tav_classtransfer), so a second transfer in the same year, from this program or
    // another, at once or after a commit whose answer was lost, raises AppError with
    // alreadyDoneMessage() and changes nothing.
    int transferSchool(int schoolID, const Progress &progress = {});

    // When the school was transferred in the current school year; none when not yet.
    std::optional<QDateTime> doneThisYear(int schoolID) const;
    static QString alreadyDoneMessage(const QDateTime &when);

private:
    TDataSC &m_dataModule;
};
