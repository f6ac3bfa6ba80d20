/*
 * Builds the sign-in dialog: a login field, a masked password field, a network button, and OK and
 * Cancel, which only accept or reject. Callers read login() and password() after the dialog
 * closes. Each showing clears the password and puts the focus on the login, so a reopened dialog
 * keeps the last login but never a password. The network button opens the network choice; when the
 * data module switches successfully, it stores the choice in the active window memory, if there is
 * one.
 */
#include "UnitCheckauthorization.h"

#include "data/AUnitDataSC.h"
#include "data/MenuPermissions.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"
#include "UnitNetSelect.h"
#include "WindowMemory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

TFormCheckauthorization::TFormCheckauthorization(TDataSC *dataModule, QWidget *parent, const MenuPermissions *permissions)
    : QDialog(parent), m_dataModule(dataModule)
{
    setObjectName(QStringLiteral("FormCheckauthorization"));
    setWindowTitle(QStringLiteral("Авторизация (Вход в АРМ школьного координатора)"));
    QFont dialogFont = font();
    dialogFont.setPixelSize(16);
    setFont(dialogFont);

    auto *label1 = new QLabel(QStringLiteral("Логин (E-Mail):"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("Edit1"));
    m_login->setMaxLength(128);
    m_login->setPlaceholderText(QStringLiteral("Поле для ввода логина администратора"));
    label1->setBuddy(m_login);

    auto *label2 = new QLabel(QStringLiteral("Пароль:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit2"));
    m_password->setMaxLength(25);
    m_password->setEchoMode(QLineEdit::Password);
    Widgets::setHint(m_password, QStringLiteral("Поле для ввода пароля"));
    m_password->setPlaceholderText(QStringLiteral("Поле для ввода пароля администратора"));
    label2->setBuddy(m_password);

    auto *network = new QToolButton(this);
    network->setObjectName(QStringLiteral("SpeedButton1"));
    network->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    Widgets::setHint(network, QStringLiteral("Выбор сети"));
    network->setAccessibleName(QStringLiteral("Выбор сети"));
    connect(network, &QToolButton::clicked, this, [this] { ActionGuard::run([this] { SpeedButton1Click(); }); });
    // The same window as the menu's "Выбор сети": where the permission table closes it there,
    // it is closed here too.
    network->setEnabled(!permissions || permissions->allowsWindow(QStringLiteral("TFormNetSelect")));

    QPushButton *ok = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), QStringLiteral("Вход в кабинет"));
    // Auto-default is off on both push buttons and OK is the default, so Enter triggers OK rather
    // than whichever push button has the focus.
    ok->setAutoDefault(false);
    ok->setDefault(true);
    QPushButton *cancel = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(m_login, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(m_password, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(network);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    Widgets::setFixedClientSize(this, 637, 136);
}

QString TFormCheckauthorization::login() const
{
    return m_login->text();
}

QString TFormCheckauthorization::password() const
{
    return m_password->text();
}

void TFormCheckauthorization::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Clearing on every show means that trying again after a failed sign-in needs the password
    // typed again, while the login text stays.
    m_password->clear();
    m_login->setFocus();
}

void TFormCheckauthorization::SpeedButton1Click()
{
    TFormNetSelect dialog(this);
    // Cancelling the network choice changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only a successful switch is remembered; a failed one shows an error and leaves the window
    // memory untouched.
    if (!m_dataModule->changeNET(dialog.selectedNet()))
        Messages::error(QStringLiteral("Ошибка подключения к сети"));
    else if (WindowMemory *memory = WindowMemory::active())
        memory->rememberNet(dialog.selectedNet());
}
