#pragma once

#include "AccountRegistration.h"

#include <QDate>

// Creates the account of a pupil who could not register himself: the account row, the
// additional-data row and the registration sheet with the login and password. The three are
// one unit: when any of them fails, nothing is left behind.
class EmergencyRegistration : public AccountRegistration
{
public:
    struct Pupil : Person
    {
        int classStudy = 1;
    };

    explicit EmergencyRegistration(TDataSC &dataModule);

    // Today moved back by (class + 6) whole years of months.
    static QDate estimatedBirthday(const QDate &today, int classStudy);

    // Registers the pupil; raises AppError with the reason when anything fails, after undoing
    // everything. Returns the path of the sheet written.
    QString registerPupil(const Pupil &pupil);

private:
    QStringList sheetLines(const Pupil &pupil);
};
