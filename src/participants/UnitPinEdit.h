#pragma once

#include "ui/FieldDialog.h"

// Asks for a new PIN of six digits.
class TFormPinEdit : public FieldDialog
{
    Q_OBJECT

public:
    TFormPinEdit(const QString &surname, const QString &currentPin, QWidget *parent = nullptr);

    QString pin() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateConfirm();
};
