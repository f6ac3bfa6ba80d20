#pragma once

#include "ClassTransfer.h"
#include "ui/ListWindow.h"

// Corrects the class of study of one pupil or a group, and runs the yearly transfer of the
// whole school. Each change is kept whole or not at all.
class TFormChangeClassStudy : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormChangeClassStudy(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn2Click(); // "Изменить"
    void BitBtn3Click(); // "Перевод"

protected:
    void rowActivated(int row) override;

private:
    ClassTransfer m_transfer;
};
