/*
 * Builds the password-recovery dialog on FieldDialog with a single login field and a fixed size.
 * login() returns the text exactly as typed; nothing here trims it or checks that it is an e-mail
 * address.
 */
#include "UnitForgotPassword.h"

#include "ui/Widgets.h"

#include <QLineEdit>

TFormForgotPassword::TFormForgotPassword(QWidget *parent)
    : FieldDialog({{}, QStringLiteral("Логин (E-Mail):"), QStringLiteral("Label1"), QStringLiteral("Edit1"),
                   QStringLiteral("Восстановить"),
                   QStringLiteral("Выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то "
                                  "обратитесь к школьному координатору"),
                   {}},
                  parent)
{
    setObjectName(QStringLiteral("FormForgotPassword"));
    setWindowTitle(QStringLiteral("Восстановление пароля"));
    // This allows 256 characters, longer than the sign-in dialog's 128-character login field.
    field()->setMaxLength(256);
    Widgets::setHint(field(), QStringLiteral("Введите свой логин"));
    field()->setPlaceholderText(QStringLiteral("Поля для ввода логина"));
    Widgets::setFixedClientSize(this, 645, 106);
}

QString TFormForgotPassword::login() const
{
    return field()->text();
}
