#pragma once

#include "ui/FieldDialog.h"

// Asks for the coordinator's new password; the command stores and mails it.
class TFormChangePassword : public FieldDialog
{
    Q_OBJECT

public:
    explicit TFormChangePassword(QWidget *parent = nullptr);

    QString password() const; // as typed
};
