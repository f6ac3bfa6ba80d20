/*
 * Derives a layout's heading row count and value fields, and reads the session school's name for
 * the standard title band.
 */
#include "export/SheetLayout.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"

int SheetLayout::headingRowCount() const
{
    // A group of level L occupies heading row L, and the column headings under it need row L + 1,
    // hence L + 2 rows; groups of levels 0 and 1 give 3.
    int rows = qMax(1, minimumHeadingRows);
    for (const SheetHeadingGroup &group : headingGroups)
        rows = qMax(rows, group.level + 2);
    return rows;
}

QStringList SheetLayout::valueFields(const QList<SheetColumn> &columns)
{
    QStringList fields;
    for (const SheetColumn &column : columns) {
        // Running columns are numbered by the exporter, so they take no field and rows bring no
        // value for them.
        if (!column.running)
            fields << column.field;
    }
    return fields;
}

QString SheetLayout::schoolName(TDataSC &dataModule)
{
    // The statement is opened and closed here, once for each call.
    Statement school(dataModule, QStringLiteral("GETnameSchool"));
    school.bind(QStringLiteral("SCHOOLID"), dataModule.schoolID);
    school.open();
    const QString name = school.textValue(QStringLiteral("name"));
    school.close();
    return name;
}

QStringList SheetLayout::standardTitle(TDataSC &dataModule, const QString &title)
{
    return {
        QStringLiteral("Министерство образования Зарьянской области"),
        QStringLiteral("Образовательный центр \"Кевран\". ОО: ") + schoolName(dataModule),
        title,
    };
}
