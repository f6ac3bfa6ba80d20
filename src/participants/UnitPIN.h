#pragma once

#include "UserSearchListWindow.h"

// PINs of the users of the school: edited in place or set through the PIN dialog.
class TFormPIN : public UserSearchListWindow
{
    Q_OBJECT

public:
    explicit TFormPIN(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Назначить"

protected:
    void writeRow(int row, const QString &field, const QString &value) override;
};
