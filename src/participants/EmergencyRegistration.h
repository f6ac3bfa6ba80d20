#pragma once

#include <QDate>
#include <QString>

class TDataSC;

// Creates the account of a pupil who could not register himself: the account row, the
// additional-data row and the registration sheet with the login and password. The three are
// one unit: when any of them fails, nothing is left behind.
class EmergencyRegistration
{
public:
    struct Pupil
    {
        int classStudy = 1;
        QString surname, name, patronymic; // as typed
        QString email, password, phone;    // as typed
    };

    enum class Field { None, Surname, Name, Patronymic, Email, Password };

    explicit EmergencyRegistration(TDataSC &dataModule);

    // The first mandatory field that is empty after trimming, in the order they are checked.
    static Field firstMissing(const Pupil &pupil);
    static QString missingMessage(Field field);

    // Any account of any role with that login.
    bool loginExists(const QString &login);

    // Today moved back by (class + 6) whole years of months.
    static QDate estimatedBirthday(const QDate &today, int classStudy);

    // The sheet's file name (without folder or extension): the three names as typed, joined by
    // blanks, with characters that a file name cannot hold replaced by "_".
    static QString sheetBaseName(const Pupil &pupil);
    static QString folderName() { return QStringLiteral("Экстренная регистрация"); }

    // Registers the pupil; raises AppError with the reason when anything fails, after undoing
    // everything. Returns the path of the sheet written.
    QString registerPupil(const Pupil &pupil);

    int lastUserId() const { return m_lastUserId; }

private:
    QString writeSheet(const Pupil &pupil);

    TDataSC &m_dataModule;
    int m_lastUserId = 0;
};
