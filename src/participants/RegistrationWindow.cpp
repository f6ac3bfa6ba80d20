/*
 * The base of the registration windows. It lays out the six person fields and the Close and
 * Register buttons, copies the typed texts into an AccountRegistration::Person, and runs one
 * registration with its checks and messages. A Register click goes through ActionGuard to
 * BitBtn2Click, whose window calls registerChecked with its own check and registration.
 * addPersonFields must run before readPerson, reportMissing or registerChecked, which use the
 * edits it creates.
 */
#include "RegistrationWindow.h"

#include "core/AppError.h"
#include "ui/ActionGuard.h"
#include "ui/Messages.h"
#include "ui/NameChecks.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RegistrationWindow::RegistrationWindow(const QString &title, QWidget *parent) : QWidget(parent)
{
    // The window frees itself when closed, so no pointer to it may be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);
}

QGridLayout *RegistrationWindow::addPersonFields(const PersonTexts &texts)
{
    auto *grid = new QGridLayout;
    QLineEdit **const edits[] = {&m_surname, &m_name, &m_patronymic, &m_email, &m_password, &m_phone};
    // texts gives the six rows in the order of edits: surname, name, patronymic, email, password,
    // phone.
    for (int row = 0; row < 6; ++row) {
        const FieldText &text = texts[row];
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(text.objectName));
        // The label, without its colon, names the field in the length message.
        NameChecks::limitLength(edit, text.maxLength, QString(text.label).remove(QLatin1Char(':')));
        edit->setPlaceholderText(text.placeholder);
        if (!text.hint.isEmpty())
            Widgets::setHint(edit, text.hint);
        auto *caption = new QLabel(text.label, this);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        // Every field except the phone gets a red star in the third column to mark it as
        // mandatory.
        if (edits[row] != &m_phone) {
            auto *star = new QLabel(QStringLiteral("*"), this);
            star->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            grid->addWidget(star, row, 2);
        }
        *edits[row] = edit;
    }
    return grid;
}

QHBoxLayout *RegistrationWindow::addButtonRow(const QString &closeHint, const QString &registerHint)
{
    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), closeHint);
    auto *registerButton = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Зарегистрировать"), registerHint);
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    connect(registerButton, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch();
    bottom->addWidget(registerButton);
    return bottom;
}

void RegistrationWindow::readPerson(AccountRegistration::Person &person) const
{
    person.surname = m_surname->text();
    person.name = m_name->text();
    person.patronymic = m_patronymic->text();
    person.email = m_email->text();
    person.password = m_password->text();
    person.phone = m_phone->text();
}

bool RegistrationWindow::reportMissing(AccountRegistration::Field missing)
{
    using Field = AccountRegistration::Field;
    if (missing == Field::None)
        return NameChecks::fitColumns(this); // nothing longer than the database holds
    Messages::error(AccountRegistration::missingMessage(missing));
    // The array is indexed by the enum's value. None and Subject have no edit here, so a missing
    // subject gets the message without a focus change, while Surname (2) focuses m_surname.
    QLineEdit *const edits[] = {nullptr, nullptr, m_surname, m_name, m_patronymic, m_email, m_password};
    if (QLineEdit *edit = edits[static_cast<int>(missing)])
        edit->setFocus();
    return false;
}

bool RegistrationWindow::registerChecked(const std::function<bool()> &check, AccountRegistration &registration,
                                         const std::function<void()> &registerAccount)
{
    // A false check stops the registration before any query runs.
    if (!check())
        return false;
    // The login is looked up trimmed, as the registration stores it. This early check catches most
    // taken logins, and the transaction catches the rest.
    if (registration.loginExists(m_email->text().trimmed())) {
        Messages::error(QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо."));
        m_email->setFocus();
        return false;
    }
    try {
        registerAccount();
    } catch (const AppError &e) {
        // Another coordinator registered the login after the check above: as if it had been taken.
        if (e.message() == AccountRegistration::loginTakenMessage()) {
            Messages::error(e.message());
            m_email->setFocus();
            return false;
        }
        // Nothing was kept: the reason follows the fixed text (or, when the answer to the
        // commit was lost, that the account may exist).
        Messages::error(QStringLiteral("Ошибка регистрации.\n\r") + e.message());
        return false;
    }
    // Returns true only when registerAccount returned without an exception.
    return true;
}
