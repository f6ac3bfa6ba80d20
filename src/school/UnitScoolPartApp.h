#pragma once

#include "ui/ListWindow.h"

class ChartPanel;
class LookupCombo;

// The participation records of one school year and stage, by the class recorded in them.
class TFormScoolPartApp : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormScoolPartApp(TDataSC *dataModule, QWidget *parent = nullptr);
    ChartPanel *chartPanel() const { return m_chart; }
    LookupCombo *years() const { return m_years; }
    LookupCombo *stages() const { return m_stages; }

protected:
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;
    void afterRead() override;

private:
    ChartPanel *m_chart;
    LookupCombo *m_years;  // DBLookupComboBox2
    LookupCombo *m_stages; // DBLookupComboBox3
};
