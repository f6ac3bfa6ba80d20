#pragma once

#include "ui/ListWindow.h"

class ChartPanel;
class LookupCombo;

// A statistics window of the school by class: the grid over a school year (and a stage where the
// window has a stage list), with a bar chart beside it that follows the grid. A choice in a list
// reads the grid again.
class ClassChartWindow : public ListWindow
{
    Q_OBJECT

public:
    ChartPanel *chartPanel() const { return m_chart; }
    LookupCombo *years() const { return m_years; }
    LookupCombo *stages() const { return m_stages; } // nullptr in a window without stages

protected:
    ClassChartWindow(TDataSC *dataModule, const QString &statementName, QWidget *parent);

    // The year list (DBLookupComboBox2) and, when asked, the stage list (DBLookupComboBox3).
    void makeChoiceLists(bool withStages);
    // The chart beside the grid: one bar a class for each series {title, field} of the grid.
    void placeChart(ChartPanel *chart, const QList<QPair<QString, QString>> &series);
    // The first read; then the grid as wide as its columns and the chart's controls applied.
    void firstRead();

    // A year must be chosen, and a stage where there is a stage list.
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;

    ChartPanel *m_chart = nullptr;
    LookupCombo *m_years = nullptr;
    LookupCombo *m_stages = nullptr;
};
