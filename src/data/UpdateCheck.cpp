/*
 * Helpers for the update check: the running build's version text, the version stored in the
 * database, and the command line for starting the updater program.
 */
#include "UpdateCheck.h"

#include "Statement.h"
#include "core/AppEnvironment.h"

#include <QCoreApplication>

QString UpdateCheck::FileVersion()
{
    // For example, version 1.2.3 with tweak 4 gives "v1.2.3 build 4".
    return QStringLiteral("v%1.%2.%3 build %4")
        .arg(KEVRAN_VERSION_MAJOR).arg(KEVRAN_VERSION_MINOR).arg(KEVRAN_VERSION_PATCH).arg(KEVRAN_VERSION_TWEAK);
}

QString UpdateCheck::storedVersion(TDataSC &dataModule)
{
    Statement emptySQL(dataModule);
    emptySQL.setText(QStringLiteral("SELECT `Version` FROM `tav_updatearm` where`roleID`=7"));
    emptySQL.open();
    const QString version = emptySQL.textValue(QStringLiteral("Version"));
    emptySQL.close();
    return version;
}

QString UpdateCheck::updaterProgram()
{
    return AppEnvironment::programDir() + QStringLiteral("Vestrel.exe");
}

QStringList UpdateCheck::updaterArguments(quintptr mainWindowHandle)
{
    // The updater gets this program's path and the main window handle as a decimal number.
    return {QCoreApplication::applicationFilePath(), QString::number(mainWindowHandle)};
}
