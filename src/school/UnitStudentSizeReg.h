#pragma once

#include "ui/ListWindow.h"

class ChartPanel;

// How many active pupil accounts of the school there are in each class; read-only.
class TFormStudentSizeReg : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormStudentSizeReg(TDataSC *dataModule, QWidget *parent = nullptr);
    ChartPanel *chartPanel() const { return m_chart; }

private:
    ChartPanel *m_chart;
};
