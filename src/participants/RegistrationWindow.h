#pragma once

#include "AccountRegistration.h"

#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;

// What the emergency registration of a pupil and the registration of an expert show alike: the
// names, login, password and phone in a grid with the mandatory ones starred, the close and
// register buttons, and the register click that checks the fields and the login before it
// registers.
class RegistrationWindow : public QWidget
{
    Q_OBJECT

public:
    virtual void BitBtn2Click() = 0; // "Зарегистрировать"

protected:
    // What differs for one field between the windows.
    struct FieldText
    {
        const char *objectName;
        QString label;
        int maxLength;
        QString placeholder;
        QString hint; // none when empty
    };
    // Surname, name, patronymic, login, password (mandatory) and phone.
    using PersonTexts = FieldText[6];

    RegistrationWindow(const QString &title, QWidget *parent);

    // The six fields, one a row, in a grid the caller places.
    QGridLayout *addPersonFields(const PersonTexts &texts);
    // "&Закрыть" on the left, "Зарегистрировать" on the right.
    QHBoxLayout *addButtonRow(const QString &closeHint, const QString &registerHint);

    void readPerson(AccountRegistration::Person &person) const;
    // The message of a missing field, and the focus on it; true when none is missing.
    bool reportMissing(AccountRegistration::Field missing);
    // After check(): the login is refused when taken, else register() runs; a failure is
    // reported after the fixed text. True when registered.
    bool registerChecked(const std::function<bool()> &check, AccountRegistration &registration,
                         const std::function<void()> &registerAccount);

    QLineEdit *m_surname = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_patronymic = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_phone = nullptr;
};
