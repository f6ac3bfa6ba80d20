#pragma once

#include "SearchPanels.h"

#include <QPointer>

// The class of participation of the current-period stage applications of the school's pupils,
// found by surname; silver rows compete for a class other than their class of study.
class TFormChangeClassPart : public SurnameSearchWindow
{
    Q_OBJECT

public:
    explicit TFormChangeClassPart(TDataSC *dataModule, QWidget *parent = nullptr);

    void changeClick(); // "Изменить"
    // The change itself, once the class is chosen; false when refused or not written.
    bool applyClass(int row, int newClass);
    QPushButton *changeButton() const { return m_change; }

protected:
    void rowActivated(int row) override;

private:
    QPushButton *m_change;
};

