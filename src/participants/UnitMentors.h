#pragma once

#include "SearchPanels.h"

#include <QPointer>

class GridModel;
class QTableView;

// The mentors of a pupil's applications in the current period: the pupil is found by surname
// and clicked; a mentor row is changed in the mentor dialog.
class TFormMentors : public SurnameSearchWindow
{
    Q_OBJECT

public:
    explicit TFormMentors(TDataSC *dataModule, QWidget *parent = nullptr);

    void selectPupil(int row);
    void selectMentor(int row);
    void editClick(); // "Изменить"
    // A click on a title of the mentors grid: re-sorted by that field (kept for the run).
    void sortMentors(int column);

    GridModel *mentors() const { return m_mentors; }
    QTableView *mentorGrid() const { return m_mentorGrid; }
    QPushButton *editButton() const { return m_edit; }

protected:
    void clearClick() override;
    void afterRead() override;
    void rowChanged(int row) override;

private:
    void readMentors();

    GridModel *m_mentors;
    QTableView *m_mentorGrid; // DBGrid2
    QPushButton *m_edit;      // BitBtn3
    QList<GridColumn> m_mentorColumns;
    int m_pupilRow = -1;
};

