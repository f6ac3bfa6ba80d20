#include "UnitPasswordEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPasswordEdit::TFormPasswordEdit(Mode mode, const QString &surname, QWidget *parent) : QDialog(parent)
{
    const bool check = mode == Mode::Check;
    setWindowTitle(check ? QStringLiteral("Проверка пароля") : QStringLiteral("Установить новый пароль"));

    auto *name = new QLabel(surname, this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setAlignment(Qt::AlignCenter);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(25);
    m_password->setToolTip(QStringLiteral("Поле для ввода пароля"));
    m_password->setStatusTip(m_password->toolTip());

    m_confirm = new QPushButton(check ? QStringLiteral("Проверить") : QStringLiteral("Установить"), this);
    m_confirm->setObjectName(QStringLiteral("BitBtn1"));
    m_confirm->setToolTip(check ? QStringLiteral("Проверить правильность пароля")
                                : QStringLiteral("Установить участнику новый пароль"));
    m_confirm->setStatusTip(m_confirm->toolTip());
    m_confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setToolTip(QStringLiteral("Отмена всех действий и закрытие окна"));
    cancel->setStatusTip(cancel->toolTip());
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(m_password);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFormPasswordEdit::password() const
{
    return m_password->text();
}

void TFormPasswordEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_password->setFocus();
}
