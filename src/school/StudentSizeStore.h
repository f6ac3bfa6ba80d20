#pragma once

#include <QString>

#include <array>
#include <optional>

class TDataSC;

// The pupil numbers a school reports, class by class (1 to 11), with those of limited health
// abilities ("ОВЗ"); one row of tav_studentsize per school.
struct ClassCount
{
    int size = 0;
    int ovz = 0;
    bool operator==(const ClassCount &) const = default;
};
using StudentSizes = std::array<ClassCount, 11>; // index 0 is class 1

class StudentSizeStore
{
public:
    static constexpr int maxCount = 9999;

    explicit StudentSizeStore(TDataSC &dataModule);

    // Zeros for a school that has no row yet.
    StudentSizes load(int schoolID) const;
    // Stores the figures, making the school's row first when it has none; all in one
    // transaction. Raises AppError for a figure out of range.
    void save(int schoolID, const StudentSizes &sizes);

    // A typed figure: a whole number from 0 to maxCount, or nothing with the reason.
    static std::optional<int> parseCount(const QString &text, QString *error);
    // Every class takes the figures of the class below it; class 1 starts at zero.
    static StudentSizes promoted(const StudentSizes &sizes);

private:
    TDataSC &m_dataModule;
};
