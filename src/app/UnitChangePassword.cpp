/*
 * Builds the new-password dialog on FieldDialog. The base class supplies the label, field and
 * button from the given texts. This constructor adds the masked field, its 25-character limit, the
 * hints and a fixed size. password() returns the field's text unchanged.
 */
#include "UnitChangePassword.h"

#include "ui/Widgets.h"

#include <QLineEdit>

TFormChangePassword::TFormChangePassword(QWidget *parent)
    : FieldDialog({{}, QStringLiteral("Новый пароль:"), QStringLiteral("Label7"), QStringLiteral("EditPassword"),
                   QStringLiteral("Изменить пароль"),
                   QStringLiteral("Изменить пароль в АИС и выслать на Ваш электронный адрес пароль.  Если Ваш логин не "
                                  "является E-Mail, то отправка письма не состоится"),
                   {}},
                  parent)
{
    setObjectName(QStringLiteral("FormChangePassword"));
    setWindowTitle(QStringLiteral("Установить новый пароль"));
    // This limit matches the 25 characters of the sign-in dialog's password field.
    field()->setMaxLength(25);
    field()->setEchoMode(QLineEdit::Password);
    Widgets::setHint(field(), QStringLiteral("Введите Ваш новый пароль"));
    field()->setPlaceholderText(QStringLiteral("Введите Ваш новый  пароль"));
    Widgets::setFixedClientSize(this, 576, 116);
}

QString TFormChangePassword::password() const
{
    return field()->text();
}
