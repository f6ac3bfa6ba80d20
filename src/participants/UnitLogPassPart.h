#pragma once

#include "UserSearchListWindow.h"

// Logins and passwords of the users of the school: names and logins edited in place, a
// password tested or set through the password dialog.
class TFormLogPassPart : public UserSearchListWindow
{
    Q_OBJECT

public:
    explicit TFormLogPassPart(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn3Click(); // "Проверить"
    void BitBtn4Click(); // "Назначить"

protected:
    void showEvent(QShowEvent *event) override;
    void writeRow(int row, const QString &field, const QString &value) override;
};
