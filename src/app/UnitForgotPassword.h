#pragma once

#include "ui/FieldDialog.h"

// Asks for the login whose password is to be replaced by a generated one and mailed.
class TFormForgotPassword : public FieldDialog
{
    Q_OBJECT

public:
    explicit TFormForgotPassword(QWidget *parent = nullptr);

    QString login() const; // as typed
};
