/*
 * Registers the four application windows with the main window under their class names. The main
 * window can then build each one on request through a factory that passes it the shared data
 * module and the given parent.
 */
#include "app/FeatureWindows.h"

#include "UnitAppCreateEditReg.h"
#include "UnitAppCreateFederal.h"
#include "UnitAppExport.h"
#include "UnitMaintainer.h"
#include "app/UnitMainSC.h"

// Each factory captures dataModule by reference, so the data module must outlive every later call
// of these factories.
void registerApplicationWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    mainWindow.registerChildWindow(QStringLiteral("TFormMaintainer"),
                                   [&dataModule](QWidget *parent) { return new TFormMaintainer(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormAppCreateFederal"),
                                   [&dataModule](QWidget *parent) { return new TFormAppCreateFederal(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormAppCreateEditReg"),
                                   [&dataModule](QWidget *parent) { return new TFormAppCreateEditReg(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormAppExport"),
                                   [&dataModule](QWidget *parent) { return new TFormAppExport(&dataModule, parent); });
}
