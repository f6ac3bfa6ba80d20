/*
 * Registers both diploma windows with the main window under their class names. Each factory holds
 * the data module by reference, so that module has to stay alive while the factories can be
 * called.
 */
#include "app/FeatureWindows.h"

#include "UnitCreateDiplom.h"
#include "UnitCreateDiplomJournal.h"
#include "app/UnitMainSC.h"

void registerDiplomaWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    mainWindow.registerChildWindow(QStringLiteral("TFormCreateDiplom"),
                                   [&dataModule](QWidget *parent) { return new TFormCreateDiplom(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormCreateDiplomJournal"),
                                   [&dataModule](QWidget *parent) { return new TFormCreateDiplomJournal(&dataModule, parent); });
}
