#pragma once

#include "ClassChartWindow.h"

// The mean score of the school's participants per class of participation, for one year, one
// stage and one event or all of them: grid, chart, picture and workbook.
class TFormBestClass : public ClassChartWindow
{
    Q_OBJECT

public:
    explicit TFormBestClass(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Экспорт"
    // A click on a column title; the mean sorts by its number, not by its text.
    void titleClick(int column);
    QString savedPath() const { return m_savedPath; }

    LookupCombo *events() const { return m_events; }

protected:
    void bindFilters(Statement &statement) override;
    void afterRead() override;

private:
    QStringList titleLines() const;

    LookupCombo *m_events; // DBLookupComboBox1
    QString m_schoolName;
    QString m_savedPath;
    QList<GridColumn> m_columns;
};
