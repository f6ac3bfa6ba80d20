#include "UnitChangePassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormChangePassword::TFormChangePassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChangePassword"));
    setWindowTitle(QStringLiteral("Установить новый пароль"));

    auto *label = new QLabel(QStringLiteral("Новый пароль:"), this);
    label->setObjectName(QStringLiteral("Label7"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EditPassword"));
    m_password->setMaxLength(25);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("Введите Ваш новый пароль"));
    m_password->setStatusTip(m_password->toolTip());
    m_password->setPlaceholderText(QStringLiteral("Введите Ваш новый  пароль"));
    label->setBuddy(m_password);

    auto *ok = new QPushButton(QStringLiteral("Изменить пароль"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setToolTip(QStringLiteral("Изменить пароль в АИС и выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то отправка письма не состоится"));
    ok->setStatusTip(ok->toolTip());
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_password, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    setFixedSize(576, 116);
}

QString TFormChangePassword::password() const
{
    return m_password->text();
}

void TFormChangePassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_password->setFocus();
}
