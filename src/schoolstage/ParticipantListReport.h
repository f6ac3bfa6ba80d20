#pragma once

#include "export/SheetLayout.h"
#include "export/SheetRow.h"

#include <QList>
#include <QString>

class TDataSC;

// The olympiad participants of the school for one school year and stage, any olympiads and
// classes, with personal data, result, status and mentors: a 22-column workbook. Each pupil
// stands once per olympiad; his mentors (if any) are joined in one cell, in the order recorded.
namespace ParticipantListReport {

struct Choice
{
    int periodId = 0;
    int levelId = 0;
    QList<int> olympiads;
    QList<int> classes;
    QString periodName;
    QString levelName;
};

SheetLayout layout(TDataSC &dataModule, const Choice &choice);
// The rows of the report, read with one statement.
QList<SheetRow> rows(TDataSC &dataModule, const Choice &choice);

}
