#pragma once

#include "ui/FieldDialog.h"

// Asks for a password: to check it against a user's, or to set it as his new one.
class TFormPasswordEdit : public FieldDialog
{
    Q_OBJECT

public:
    enum class Mode { Check, Set };

    TFormPasswordEdit(Mode mode, const QString &surname, QWidget *parent = nullptr);

    QString password() const;
};
