#include "SignIn.h"

#include "AUnitDataSC.h"
#include "Statement.h"
#include "core/AppEnvironment.h"
#include "crypto/Bcrypt.h"

SignIn::Result SignIn::attempt(TDataSC &dataModule, const QString &login, const QString &password)
{
    Statement query(dataModule, QStringLiteral("Qauthorization"));
    query.bind(QStringLiteral("LOGIN"), login);
    query.open();

    if (query.intValue(QStringLiteral("countUser")) <= 0) {
        dataModule.schoolID = 0;
        dataModule.userID = -1;
        return Result::UnknownLogin;
    }
    if (!TBCrypt::CheckPassword(password, query.textValue(QStringLiteral("password")))) {
        dataModule.userID = -1;
        dataModule.schoolID = 0;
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
    Statement::prefetch({&lastEnter, &permission, &announcement, &advertisement});
    lastEnter.exec();
    return Result::Success;
}

bool SignIn::isViewAnn(TDataSC &dataModule)
{
    Statement query(dataModule, QStringLiteral("isViewAnn"));
    query.open();
    return query.intValue(QStringLiteral("isActive")) == 1;
}
