#pragma once

#include "ui/ListWindow.h"

class QPushButton;

// Every methodology and test material the centre has published, for all years and olympiads;
// "Просмотр" hands the chosen file's address on the file server to the browser.
class TFormMethod : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormMethod(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click();

protected:
    void rowActivated(int row) override;

private:
    QPushButton *m_viewButton = nullptr; // BitBtn4
};
