#include "UnitPinEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPinEdit::TFormPinEdit(const QString &surname, const QString &currentPin, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Назначение нового PIN кода"));

    auto *name = new QLabel(surname, this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setAlignment(Qt::AlignCenter);

    auto *caption = new QLabel(QStringLiteral("PIN (6 цифр):"), this);
    m_pin = new QLineEdit(this);
    m_pin->setObjectName(QStringLiteral("MaskEdit1"));
    m_pin->setInputMask(QStringLiteral("999999;_"));
    m_pin->setToolTip(QStringLiteral("Поле для ввода PIN"));
    m_pin->setStatusTip(m_pin->toolTip());
    m_pin->setText(currentPin);
    caption->setBuddy(m_pin);

    m_confirm = new QPushButton(QStringLiteral("Назначить"), this);
    m_confirm->setObjectName(QStringLiteral("BitBtn1"));
    m_confirm->setToolTip(QStringLiteral("Установить новый PIN"));
    m_confirm->setStatusTip(m_confirm->toolTip());
    m_confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setToolTip(QStringLiteral("Отмена всех действий и закрытие окна"));
    cancel->setStatusTip(cancel->toolTip());
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pin, &QLineEdit::textChanged, this, &TFormPinEdit::updateConfirm);

    auto *field = new QHBoxLayout;
    field->addWidget(caption);
    field->addWidget(m_pin);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(field);
    layout->addLayout(buttons);
    updateConfirm();
}

QString TFormPinEdit::pin() const
{
    return m_pin->text().trimmed();
}

void TFormPinEdit::updateConfirm()
{
    // The mask admits digits only, so six characters are six digits.
    m_confirm->setEnabled(pin().size() == 6);
}

void TFormPinEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateConfirm();
    m_pin->setFocus();
}
