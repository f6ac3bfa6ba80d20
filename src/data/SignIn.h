#pragma once

#include <QString>

class TDataSC;

// Signing a coordinator in: only an active user of the session's role (TDataSC::roleID, the
// school coordinator) with the right password. The
// program reconnects as his own database account, so the server checks the password and
// shows him only his school; a refused password puts it back on the sign-in account, with no
// connection error shown. Fills the data module's session on success and records the date of
// the visit.
class SignIn
{
public:
    enum class Result { Success, UnknownLogin, WrongPassword };

    // An error of the password check (a stored value that is not a bcrypt hash) or of the
    // connection is raised, and the session stays as it was.
    static Result attempt(TDataSC &dataModule, const QString &login, const QString &password);

    // Whether the coordinators' announcement is switched on (isActive exactly 1).
    static bool isViewAnn(TDataSC &dataModule);
};
