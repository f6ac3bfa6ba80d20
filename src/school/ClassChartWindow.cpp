/*
 * Provides a base for class statistics windows whose list is filtered by year and, when asked, by
 * stage, with a ChartPanel beside the grid. Subclasses call makeChoiceLists, then placeChart, then
 * firstRead; any new choice in either list re-reads the data, and the chart follows through its
 * model binding.
 */
#include "ClassChartWindow.h"

#include "ChartPanel.h"
#include "SchoolLookups.h"
#include "ui/ActionGuard.h"
#include "ui/LookupCombo.h"

ClassChartWindow::ClassChartWindow(TDataSC *dataModule, const QString &statementName, QWidget *parent)
    : ListWindow(dataModule, statementName, parent)
{
}

void ClassChartWindow::makeChoiceLists(bool withStages)
{
    m_years = SchoolLookups::makeYearList(dataModule(), this);
    if (withStages)
        m_stages = SchoolLookups::makeStageList(dataModule(), this);
    // The stage list stays null without withStages and is skipped here and when binding.
    for (LookupCombo *list : {m_years, m_stages}) {
        if (list)
            connect(list, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    }
}

void ClassChartWindow::placeChart(ChartPanel *chart, const QList<QPair<QString, QString>> &series)
{
    m_chart = chart;
    m_chart->placeBesideGrid(this, grid());
    m_chart->bindModel(model(), QStringLiteral("classStudy"), series);
}

void ClassChartWindow::firstRead()
{
    readData();
    // The grid is fitted after the first read, then the check boxes are applied once more.
    m_chart->fitGrid(grid());
    m_chart->applyControls();
}

bool ClassChartWindow::canRead(QString *note)
{
    // The year is checked first, so with nothing chosen the note names the year; makeChoiceLists
    // must have run, as m_years is used unchecked.
    const char *missing = !m_years->hasChoice()               ? SchoolLookups::noYearNote
                          : m_stages && !m_stages->hasChoice() ? SchoolLookups::noStageNote
                                                               : nullptr;
    if (missing && note)
        *note = QString::fromUtf8(missing);
    return !missing;
}

void ClassChartWindow::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("PERIODID"), m_years->currentKeyInt());
    // The stage parameter is bound only in windows that have a stage list.
    if (m_stages)
        statement.bind(QStringLiteral("LEVELOLIMPID"), m_stages->currentKeyInt());
}
