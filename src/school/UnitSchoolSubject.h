#pragma once

#include "ui/ListWindow.h"

class ChartPanel;
class LookupCombo;

// The applications for olympiads made in one school year, by the pupils' class of study.
class TFormSchoolSubject : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormSchoolSubject(TDataSC *dataModule, QWidget *parent = nullptr);
    ChartPanel *chartPanel() const { return m_chart; }
    LookupCombo *years() const { return m_years; }

protected:
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;
    void afterRead() override;

private:
    ChartPanel *m_chart;
    LookupCombo *m_years; // DBLookupComboBox2
};
