#pragma once

#include <QString>

class TDataSC;

// Logins, passwords and PINs of the users of the coordinator's school. Refusals and database
// errors raise AppError with the text to show.
class AccountCredentials
{
public:
    explicit AccountCredentials(TDataSC &dataModule);

    // True when an active account has that login and the password is its password.
    bool checkPassword(const QString &login, const QString &password);
    // Stores the bcrypt hash of the trimmed password; an empty password is refused.
    void setPassword(int userId, const QString &password);

    static bool isPin(const QString &text); // exactly six decimal digits, nothing around them
    // The PIN as stored: the typed text without surrounding blanks and line breaks.
    static QString trimmedPin(const QString &typed);
    static QString pinProblem(const QString &typed);
    // Stores the trimmed PIN; anything but six digits is refused.
    void setPin(int userId, const QString &pin);

    // A row of the lists edited in place. The login may not be empty nor another account's.
    void updateLoginRow(int userId, const QString &surname, const QString &name,
                        const QString &patronymic, const QString &email);
    void updatePinRow(int userId, const QString &surname, const QString &name,
                      const QString &patronymic, const QString &pin);

    static QString loginTakenMessage();

private:
    TDataSC &m_dataModule;
};
