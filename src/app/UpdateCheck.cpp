/*
 * Works out the version texts and the updater launch: the built version as text, the version
 * stored for the session role, and the updater's path and arguments.
 */
#include "UpdateCheck.h"

#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QCoreApplication>

QString UpdateCheck::FileVersion()
{
    // The four build macros fill the text in the order major, minor, patch, tweak.
    return QStringLiteral("v%1.%2.%3 build %4")
        .arg(KEVRAN_VERSION_MAJOR).arg(KEVRAN_VERSION_MINOR).arg(KEVRAN_VERSION_PATCH).arg(KEVRAN_VERSION_TWEAK);
}

QString UpdateCheck::storedVersion(TDataSC &dataModule)
{
    Statement stored(dataModule, QStringLiteral("GETversion"));
    // The stored version is looked up for TDataSC::roleID, the session's role.
    stored.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    stored.open();
    const QString version = stored.textValue(QStringLiteral("Version"));
    stored.close();
    return version;
}

QString UpdateCheck::updaterProgram()
{
    return AppEnvironment::programDir() + QStringLiteral("Vestrel.exe");
}

QStringList UpdateCheck::updaterArguments(quintptr mainWindowHandle)
{
    // The window handle is passed as decimal text after the executable's path.
    return {QCoreApplication::applicationFilePath(), QString::number(mainWindowHandle)};
}
