#pragma once

#include "ui/ListWindow.h"

class ChartPanel;
class LookupCombo;

// The mean score of the school's participants per class of participation, for one year, one
// stage and one event or all of them: grid, chart, picture and workbook.
class TFormBestClass : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormBestClass(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Экспорт"
    // A click on a column title; the mean sorts by its number, not by its text.
    void titleClick(int column);
    QString savedPath() const { return m_savedPath; }

    ChartPanel *chartPanel() const { return m_chart; }
    LookupCombo *events() const { return m_events; }
    LookupCombo *years() const { return m_years; }
    LookupCombo *stages() const { return m_stages; }

protected:
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;
    void afterRead() override;

private:
    QStringList titleLines() const;

    ChartPanel *m_chart;
    LookupCombo *m_events; // DBLookupComboBox1
    LookupCombo *m_years;  // DBLookupComboBox2
    LookupCombo *m_stages; // DBLookupComboBox3
    QString m_schoolName;
    QString m_savedPath;
    QList<Column> m_columns;
};
