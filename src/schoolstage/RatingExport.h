#pragma once

#include "export/SheetLayout.h"
#include "export/SheetRow.h"

#include <QList>
#include <QString>

class TDataSC;

// The rating of one olympiad as a workbook in "Рейтинги": the rows of the rating list in their
// shown order, each pupil once, with his mentors for that olympiad joined into one cell per
// column (in the order they were recorded). The mentors are read with one statement.
namespace RatingExport {

struct ListRow
{
    int userId = 0;
    QString fullname, fio, classStudy, result, nameStatus;
};

SheetLayout layout(TDataSC &dataModule, const QString &olympiad);
// withMentors false leaves the mentor cells empty.
QList<SheetRow> rows(TDataSC &dataModule, int eduId, const QList<ListRow> &list, bool withMentors = true);

}
