#pragma once

#include <QList>
#include <QString>

class TDataSC;

// Creates the account of a school-stage expert: the account (role 11), its additional-data row,
// one row per subject, and the registration card with the login and password. The four are one
// unit: when any fails, nothing is left behind, and the card never replaces another's card.
class ExpertRegistration
{
public:
    struct Expert
    {
        QString surname, name, patronymic; // as typed
        QString email, password, phone;    // as typed
        QList<int> subjects;
    };

    enum class Field { None, Subject, Surname, Name, Patronymic, Email, Password };

    explicit ExpertRegistration(TDataSC &dataModule);

    // The first check that fails, in the order they are made.
    static Field firstMissing(const Expert &expert);
    static QString missingMessage(Field field);

    bool loginExists(const QString &login);

    static QString folderName() { return QStringLiteral("Экстренная регистрация"); }
    static QString cardBaseName(const Expert &expert);
    static QStringList cardLines(const Expert &expert);

    // Registers the expert; raises AppError with the reason after undoing everything.
    // Returns the path of the card.
    QString registerExpert(const Expert &expert);
    int lastUserId() const { return m_lastUserId; }

private:
    QString writeCard(const Expert &expert);

    TDataSC &m_dataModule;
    int m_lastUserId = 0;
};
