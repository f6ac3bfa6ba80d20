#pragma once

#include <QString>

// A small school of the tests' own (77, area 4), for the changes that move a whole school's
// pupils: two pupils in class 1, one each in classes 9, 10 and 11, one blocked in class 5 and an
// expert, with participation records of the current year (period 6) and an earlier one (5).
namespace TestSchool {
constexpr int id = 77;
// Puts the school and its people back as described (as the server's administrator).
void load(const QString &database);
// Each person of the school, by id: class of study, activity, and the classes of his records
// by period ("977009:9:1:5=8,6=9"), one person after another.
QString pupilState(const QString &database);
QString pupilStateSql(); // the statement pupilState runs: one row, one column
}
