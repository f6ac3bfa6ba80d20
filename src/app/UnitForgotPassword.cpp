#include "UnitForgotPassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormForgotPassword::TFormForgotPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormForgotPassword"));
    setWindowTitle(QStringLiteral("Восстановление пароля"));

    auto *label = new QLabel(QStringLiteral("Логин (E-Mail):"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("Edit1"));
    m_login->setMaxLength(256);
    m_login->setToolTip(QStringLiteral("Введите свой логин"));
    m_login->setStatusTip(m_login->toolTip());
    m_login->setPlaceholderText(QStringLiteral("Поля для ввода логина"));
    label->setBuddy(m_login);

    auto *ok = new QPushButton(QStringLiteral("Восстановить"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setToolTip(QStringLiteral("Выслать на Ваш электронный адрес пароль.  Если Ваш логин не является E-Mail, то обратитесь к школьному координатору"));
    ok->setStatusTip(ok->toolTip());
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_login, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    setFixedSize(645, 106);
}

QString TFormForgotPassword::login() const
{
    return m_login->text();
}

void TFormForgotPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_login->setFocus();
}
