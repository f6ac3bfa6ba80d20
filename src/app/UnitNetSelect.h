#pragma once

#include <QDialog>

class QRadioButton;

// "Выбор сети": which of the two networks to connect through. Always opens on "Интернет",
// whichever profile is in use.
class TFormNetSelect : public QDialog
{
    Q_OBJECT

public:
    explicit TFormNetSelect(QWidget *parent = nullptr);
    int selectedNet() const; // ItemIndex of RadioGroup1: 0 Internet, 1 intranet

private:
    QRadioButton *m_internet = nullptr;
    QRadioButton *m_intranet = nullptr;
};
