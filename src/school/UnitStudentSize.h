#pragma once

#include "StudentSizeStore.h"

#include <QWidget>

class ChartPanel;
class GridModel;
class QPushButton;
class QTableView;
class TDataSC;

// The pupil numbers the school reports, class by class, with those of limited health
// abilities: edited in the grid, promoted one class up, saved in one go; the chart follows.
class TFormStudentSize : public QWidget
{
    Q_OBJECT

public:
    explicit TFormStudentSize(TDataSC *dataModule, QWidget *parent = nullptr);

    void readData();
    void SpeedButton1Click(); // promotion
    void BitBtn2Click();      // "Сохранить"

    StudentSizes sizes() const;
    bool isModified() const { return m_modified; }
    GridModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    ChartPanel *chartPanel() const { return m_chart; }
    QPushButton *saveButton() const { return m_save; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setSizes(const StudentSizes &sizes);
    void setModified(bool modified);
    bool writeCell(int row, const QString &field, const QString &text);

    TDataSC &m_dataModule;
    StudentSizeStore m_store;
    GridModel *m_model;
    QTableView *m_grid;    // DBGrid1
    ChartPanel *m_chart;
    QPushButton *m_save;   // BitBtn2
    bool m_modified = false;
};
