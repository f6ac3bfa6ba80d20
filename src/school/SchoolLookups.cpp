/*
 * Builds the year and stage lists of the statistics windows. Each is a LookupCombo that reads its
 * statement at once and then gets a starting choice: the year list takes the row marked active,
 * and the stage list takes its first row.
 */
#include "SchoolLookups.h"

#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

LookupCombo *SchoolLookups::makeYearList(TDataSC &dataModule, QWidget *parent)
{
    auto *years = new LookupCombo(dataModule, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"), parent);
    years->setObjectName(QStringLiteral("DBLookupComboBox2"));
    Widgets::setHint(years, QStringLiteral("Выбор учебного года"));
    years->setEmptyNote(QStringLiteral("Нет учебных годов"));
    years->reload();
    // The active year can only be found after reload(), once the rows are there to search.
    chooseActiveYear(years);
    return years;
}

void SchoolLookups::chooseActiveYear(LookupCombo *years)
{
    // With no row whose active is 1, the list keeps no choice and shows noYearNote as its
    // placeholder.
    if (years->setCurrentWhere(QStringLiteral("active"), 1))
        return;
    years->setCurrentIndex(-1);
    years->setPlaceholderText(QString::fromUtf8(noYearNote));
}

LookupCombo *SchoolLookups::makeStageList(TDataSC &dataModule, QWidget *parent)
{
    auto *stages = new LookupCombo(dataModule, QStringLiteral("GETlevel"), QStringLiteral("id"), QStringLiteral("nameLevel"), parent);
    stages->setObjectName(QStringLiteral("DBLookupComboBox3"));
    stages->setEmptyNote(QString::fromUtf8(noStageNote));
    stages->reload();
    if (stages->count() > 0)
        stages->setCurrentIndex(0);
    return stages;
}
