#pragma once

#include "SearchPanels.h"

#include <QPointer>

// Gives a user of the school another role (participant, school coordinator, school-stage expert).
class TFormChangeRole : public CountedSearchWindow
{
    Q_OBJECT

public:
    explicit TFormChangeRole(TDataSC *dataModule, QWidget *parent = nullptr);

    void changeClick(); // "Изменить"
    // The change itself, once the role is chosen; false when refused.
    bool applyRole(int row, int newRole);
    QPushButton *changeButton() const { return m_change; }

protected:
    void rowActivated(int row) override;

private:
    QPushButton *m_change;
};

