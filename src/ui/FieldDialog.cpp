/*
 * Builds the entry dialog top to bottom: an optional centred heading, a row holding the optional
 * caption and the field that takes the spare width, then a right-aligned row with the confirm and
 * cancel buttons. Confirm accepts the dialog and cancel rejects it, and showEvent puts the focus
 * back in the field every time the dialog appears.
 */
#include "FieldDialog.h"

#include "Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FieldDialog::FieldDialog(const Parts &parts, QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    if (!parts.heading.isEmpty()) {
        auto *heading = new QLabel(parts.heading, this);
        heading->setObjectName(QStringLiteral("Label1"));
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);
    }

    m_field = new QLineEdit(this);
    m_field->setObjectName(parts.fieldName);
    auto *fieldRow = new QHBoxLayout;
    if (!parts.caption.isEmpty()) {
        auto *caption = new QLabel(parts.caption, this);
        caption->setObjectName(parts.captionName);
        // As the field's buddy, the caption's mnemonic, when its text has one, moves the focus to
        // the field.
        caption->setBuddy(m_field);
        fieldRow->addWidget(caption);
    }
    fieldRow->addWidget(m_field, 1);
    layout->addLayout(fieldRow);

    m_confirm = Widgets::makeButton(this, QStringLiteral("BitBtn1"), parts.confirmCaption, parts.confirmHint);
    // Enter in the field presses confirm, and cancel is kept from turning into the default button
    // when it takes the focus.
    m_confirm->setDefault(true);
    QPushButton *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), parts.cancelHint);
    cancel->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void FieldDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_field->setFocus();
}
