#include "export/SheetLayout.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"

QString SheetLayout::schoolName(TDataSC &dataModule)
{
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
