#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TDataSC;

// What the emergency registration of a pupil and the registration of a school expert share:
// the typed names and credentials and their checks, the login check, and one transaction that
// adds the account's rows and writes its card with the login and password. When any step
// fails, nothing is left behind, and a card never replaces another person's card.
class AccountRegistration
{
public:
    struct Person
    {
        QString surname, name, patronymic; // as typed
        QString email, password, phone;    // as typed
    };

    // The mandatory fields in the order they are checked; Subject only where subjects are chosen.
    enum class Field { None, Subject, Surname, Name, Patronymic, Email, Password };

    // The first mandatory text field that is empty after trimming.
    static Field firstMissing(const Person &person);
    static QString missingMessage(Field field);

    // Any account of any role with that login.
    bool loginExists(const QString &login);
    // The message of a login in use; a registration raises it when another coordinator took
    // the login after the window checked it.
    static QString loginTakenMessage();

    static QString folderName() { return QStringLiteral("Экстренная регистрация"); }
    // The card's file name (without folder or extension): the three names as typed, joined by
    // blanks, with characters that a file name cannot hold replaced by "_".
    static QString cardBaseName(const Person &person);

    int lastUserId() const { return m_lastUserId; }

protected:
    explicit AccountRegistration(TDataSC &dataModule);

    // The statement that adds the account: its name, the name of its password-hash parameter,
    // and the values it binds beyond the person's own, the area and the school.
    struct AccountRow
    {
        QString statement;
        QString passwordParameter;
        QList<QPair<QString, QVariant>> more;
    };

    // Adds the account, then addRows(new id), then writes the card of cardLines() (asked for
    // after the rows) and commits, all in Transaction::run. Raises AppError with the reason after
    // undoing everything (loginTakenMessage() when the login is taken); returns the path of the
    // card. When the commit's answer was lost (CommitOutcomeUnknown) the card is removed too,
    // and the message says so.
    QString registerAccount(const Person &person, const AccountRow &account, const std::function<void(int)> &addRows,
                            const std::function<QStringList()> &cardLines);

    // A label of the card, right-aligned in its column.
    static QString label(const QString &text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

    TDataSC &m_dataModule;

private:
    QString writeCard(const QString &baseName, const QStringList &lines);

    int m_lastUserId = 0;
};
