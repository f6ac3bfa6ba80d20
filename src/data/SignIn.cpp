#include "SignIn.h"

#include "AUnitDataSC.h"
#include "Statement.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "crypto/Bcrypt.h"

namespace {

// Connected to a coordinators' views database (the personal accounts), or, in the unsafe
// shared mode, to the tables themselves as the one shared account.
bool personalAccounts(TDataSC &dataModule)
{
    return dataModule.database().databaseName().endsWith(QLatin1String("_school"));
}

void resetSession(TDataSC &dataModule)
{
    dataModule.schoolID = 0;
    dataModule.userID = -1;
}

// The login's account on the server, then a connection as that account with the typed
// password: the server checks the password, and from then on shows only his school.
bool connectAsCoordinator(TDataSC &dataModule, const QString &login, const QString &password, SignIn::Result *refused)
{
    Statement account(dataModule, QStringLiteral("signInAccount"));
    account.bind(QStringLiteral("LOGIN"), login);
    account.open();
    const QString name = account.textValue(QStringLiteral("account"));
    account.close();
    if (name.isEmpty()) {
        *refused = SignIn::Result::UnknownLogin;
        return false;
    }
    try {
        dataModule.signInAs(name, password);
        return true;
    } catch (const AppError &) {
        const QString code = dataModule.lastErrorCode();
        // Back to the sign-in account, so that the program can be signed in again; a server
        // that cannot be reached any more shows on the lamp.
        try {
            dataModule.signOutAccount();
        } catch (const AppError &) {
        }
        if (code == QLatin1String("1045")) {
            *refused = SignIn::Result::WrongPassword;
            return false;
        }
        throw;
    }
}

} // namespace

SignIn::Result SignIn::attempt(TDataSC &dataModule, const QString &login, const QString &password)
{
    const bool personal = personalAccounts(dataModule);
    if (personal) {
        Result refused = Result::UnknownLogin;
        if (!connectAsCoordinator(dataModule, login, password, &refused)) {
            resetSession(dataModule);
            return refused;
        }
    }

    Statement query(dataModule, QStringLiteral("Qauthorization"));
    query.bind(QStringLiteral("LOGIN"), login);
    query.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    query.open();

    if (query.intValue(QStringLiteral("countUser")) <= 0) {
        resetSession(dataModule);
        return Result::UnknownLogin;
    }
    // The shared account's mode checks the password itself; the personal account's password
    // was checked by the server.
    if (!personal && !TBCrypt::CheckPassword(password, query.textValue(QStringLiteral("password")))) {
        resetSession(dataModule);
        return Result::WrongPassword;
    }

    dataModule.userID = query.intValue(QStringLiteral("id"));
    dataModule.schoolID = query.intValue(QStringLiteral("schoolID"));
    dataModule.FIO = query.textValue(QStringLiteral("fio"));
    dataModule.LoginUser = login;
    query.close();

    Statement lastEnter(dataModule, QStringLiteral("LastEnter"));
    lastEnter.bind(QStringLiteral("USERID"), dataModule.userID);
    lastEnter.bind(QStringLiteral("LASTENTER"), AppEnvironment::today());
    // What the signed-in menu reads next (its permissions, the announcement) goes to the server
    // with the date of the visit, in one batch.
    Statement permission(dataModule, QStringLiteral("Permission"));
    Statement announcement(dataModule, QStringLiteral("isViewAnn"));
    Statement advertisement(dataModule, QStringLiteral("GETadv"));
    for (Statement *forRole : {&permission, &announcement, &advertisement})
        forRole->bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    Statement::prefetch({&lastEnter, &permission, &announcement, &advertisement});
    lastEnter.exec();
    return Result::Success;
}

bool SignIn::isViewAnn(TDataSC &dataModule)
{
    Statement query(dataModule, QStringLiteral("isViewAnn"));
    query.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    query.open();
    return query.intValue(QStringLiteral("isActive")) == 1;
}
