#pragma once

#include "participants/AccountRegistration.h"

// Creates the account of a school-stage expert: the account (role 11), its additional-data row,
// one row per subject, and the registration card with the login and password. The four are one
// unit: when any fails, nothing is left behind, and the card never replaces another's card.
class ExpertRegistration : public AccountRegistration
{
public:
    struct Expert : Person
    {
        QList<int> subjects;
    };

    explicit ExpertRegistration(TDataSC &dataModule);

    // The first check that fails, in the order they are made: a subject, then the fields.
    static Field firstMissing(const Expert &expert);

    static QStringList cardLines(const Expert &expert);

    // Registers the expert; raises AppError with the reason after undoing everything.
    // Returns the path of the card.
    QString registerExpert(const Expert &expert);
};
