/*
 * Builds the password dialog on FieldDialog. The mode changes only the window title, the confirm
 * button's text and hint, and the field's accessible name. The field masks what is typed and holds
 * at most 25 characters, and password() returns its text as typed.
 */
#include "UnitPasswordEdit.h"

#include "ui/Widgets.h"

#include <QLayout>
#include <QLineEdit>

namespace {
FieldDialog::Parts parts(TFormPasswordEdit::Mode mode, const QString &surname)
{
    const bool check = mode == TFormPasswordEdit::Mode::Check;
    // The surname comes first. The two empty parts mean that no label text or label name is given,
    // unlike the PIN dialog, and "Edit1" names the field.
    return {surname, {}, {}, QStringLiteral("Edit1"),
            check ? QStringLiteral("Проверить") : QStringLiteral("Установить"),
            check ? QStringLiteral("Проверить правильность пароля") : QStringLiteral("Установить участнику новый пароль"),
            QStringLiteral("Отмена всех действий и закрытие окна")};
}
} // namespace

TFormPasswordEdit::TFormPasswordEdit(Mode mode, const QString &surname, QWidget *parent)
    : FieldDialog(parts(mode, surname), parent)
{
    setWindowTitle(mode == Mode::Check ? QStringLiteral("Проверка пароля") : QStringLiteral("Установить новый пароль"));
    field()->setEchoMode(QLineEdit::Password);
    field()->setMaxLength(25);
    Widgets::setHint(field(), QStringLiteral("Поле для ввода пароля"));
    field()->setAccessibleName(mode == Mode::Check ? QStringLiteral("Пароль для проверки") : QStringLiteral("Новый пароль"));
    // The dialog keeps the size its layout needs, so it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFormPasswordEdit::password() const
{
    // Unlike the PIN dialog, the text is not trimmed, so spaces stay part of the password.
    return field()->text();
}
