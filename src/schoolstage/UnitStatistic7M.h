/*
 * Declares a form widget that keeps two lookup combo boxes, two lists of check boxes with the
 * vertical layouts they sit in, a progress bar and a status label, all as non-owning pointers that
 * start as nullptr. choice() turns the widgets' state into a ParticipantListReport::Choice, and
 * BitBtn4Click makes the report. The accessors hand out the same widgets to callers.
 */
#pragma once

#include "ParticipantListReport.h"

#include <QList>
#include <QWidget>

class LookupCombo;
class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class TDataSC;

// The olympiad participant lists report: a school year, a stage, any olympiads and classes;
// no grid, only the workbook.
class TFormStatistic7M : public QWidget
{
    Q_OBJECT

public:
    explicit TFormStatistic7M(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Сформировать отчет"
    ParticipantListReport::Choice choice() const;

    LookupCombo *periods() const { return m_periods; }
    LookupCombo *levels() const { return m_levels; }
    // Both list accessors return a QList by value: the caller gets its own list, but it holds the
    // same check box pointers the form keeps.
    QList<QCheckBox *> olympiadBoxes() const { return m_olympiads; }
    QList<QCheckBox *> classBoxes() const { return m_classes; }
    QString lastExport() const { return m_lastExport; }

private:
    void CreateCheckOlymp();
    QWidget *checkList(const QString &title, const QString &prefix, QVBoxLayout **listLayout, QList<QCheckBox *> *boxes);

    TDataSC *m_dataModule;
    LookupCombo *m_periods = nullptr; // DBLookupComboBox1
    LookupCombo *m_levels = nullptr;  // DBLookupComboBox2
    QVBoxLayout *m_olympiadLayout = nullptr;
    QVBoxLayout *m_classLayout = nullptr;
    QList<QCheckBox *> m_olympiads;
    QList<QCheckBox *> m_classes;
    QProgressBar *m_progress = nullptr; // ProgressBar1
    QLabel *m_status = nullptr;         // Lb
    QString m_lastExport;
};
