#pragma once

#include <QWidget>

class ListMover;
class LookupCombo;
class QProgressBar;
class TDataSC;

// The school-stage participants of one olympiad: candidates (pupils who chose it this period)
// on the left, entered pupils (their school-stage applications) on the right.
class TFormCreatureListSchool : public QWidget
{
    Q_OBJECT

public:
    explicit TFormCreatureListSchool(TDataSC *dataModule, QWidget *parent = nullptr);

    ListMover *mover() const { return m_mover; }
    LookupCombo *olympiads() const { return m_olympiads; }

    // The question asked before removing pupils who already carry a score or a status.
    static QString removeQuestion(int scored);

private:
    void readLists();

    TDataSC *m_dataModule;
    LookupCombo *m_olympiads = nullptr; // DBLookupComboBox1
    ListMover *m_mover = nullptr;
    QProgressBar *m_progress = nullptr; // ProgressBar1
};
