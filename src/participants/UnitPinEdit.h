#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a new PIN of six digits.
class TFormPinEdit : public QDialog
{
    Q_OBJECT

public:
    TFormPinEdit(const QString &surname, const QString &currentPin, QWidget *parent = nullptr);

    QString pin() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateConfirm();

    QLineEdit *m_pin = nullptr;       // MaskEdit1
    QPushButton *m_confirm = nullptr; // BitBtn1
};
