#pragma once

#include "MunicipalApplications.h"

#include <QPointer>
#include <QWidget>

class ListMover;
class LookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSC;

// The school's application to the municipal stage of one event: school-stage participants who
// may still be entered on the left, the entered ones on the right, moved between the two; and
// entering everyone whose school-stage result reaches the event's passing score.
class TFormAppCreateFederal : public QWidget
{
    Q_OBJECT

public:
    explicit TFormAppCreateFederal(TDataSC *dataModule, QWidget *parent = nullptr);
    ~TFormAppCreateFederal() override;

    void chooseEvent(); // the drop-down: the event's passing score, then both lists
    void BitBtn2Click(); // "Применить к формированию списка"

    LookupCombo *events() const { return m_events; }
    ListMover *mover() const { return m_mover; }
    QLineEdit *passingScore() const { return m_score; }

private:
    void enablePassingScore();

    TDataSC &m_dataModule;
    MunicipalApplications m_applications;
    LookupCombo *m_events;      // DBLookupComboBox1 over GETsubject
    QLabel *m_scoreLabel;       // "Проходной балл:"
    QLineEdit *m_score;         // EditPassingScore
    QPushButton *m_apply;       // BitBtn2
    ListMover *m_mover;
};

