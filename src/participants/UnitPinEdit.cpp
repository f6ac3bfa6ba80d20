/*
 * The PIN dialog opens with the current PIN already in its masked field. The confirm button is
 * enabled only while pin() has six characters, and this is checked on each edit and each time the
 * dialog is shown.
 */
#include "UnitPinEdit.h"

#include "ui/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

TFormPinEdit::TFormPinEdit(const QString &surname, const QString &currentPin, QWidget *parent)
    : FieldDialog({surname, QStringLiteral("PIN (6 цифр):"), QStringLiteral("Label2"), QStringLiteral("MaskEdit1"),
                   QStringLiteral("Назначить"), QStringLiteral("Установить новый PIN"),
                   QStringLiteral("Отмена всех действий и закрытие окна")},
                  parent)
{
    setWindowTitle(QStringLiteral("Назначение нового PIN кода"));
    // Each "9" in the mask allows a digit without requiring one, and "_" is the blank shown in
    // unfilled places. A partly typed PIN is therefore possible, and the length check below
    // catches it.
    field()->setInputMask(QStringLiteral("999999;_"));
    Widgets::setHint(field(), QStringLiteral("Поле для ввода PIN"));
    field()->setText(currentPin);
    connect(field(), &QLineEdit::textChanged, this, &TFormPinEdit::updateConfirm);
    // The button state is set from the preset PIN, so a six-digit current PIN can be confirmed
    // without any edit.
    updateConfirm();
}

QString TFormPinEdit::pin() const
{
    // The text is trimmed so that leftover blank places are not counted as characters.
    return field()->text().trimmed();
}

void TFormPinEdit::updateConfirm()
{
    // The mask admits digits only, so six characters are six digits.
    confirmButton()->setEnabled(pin().size() == 6);
}

void TFormPinEdit::showEvent(QShowEvent *event)
{
    FieldDialog::showEvent(event);
    // The button state is checked again after the base class has handled the show.
    updateConfirm();
}
