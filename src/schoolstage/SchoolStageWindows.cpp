/*
 * Registers the school-stage child windows with the main window, each under its class name as a
 * key, together with a factory that builds the window for a given parent. Every factory captures
 * the data module by reference, so the data module has to outlive every window the main window
 * creates through these factories.
 */
#include "app/FeatureWindows.h"

#include "UnitCreateRatingFinal.h"
#include "UnitCreatureListSchool.h"
#include "UnitEncodeWorkTable.h"
#include "UnitListExpertS.h"
#include "UnitRegistrExpert.h"
#include "UnitStatistic7M.h"
#include "app/UnitMainSC.h"

void registerSchoolStageWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    // Each factory passes the data module's address as the window's first argument and the parent
    // as the second.
    mainWindow.registerChildWindow(QStringLiteral("TFormListExpertS"),
                                   [&dataModule](QWidget *parent) { return new TFormListExpertS(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormRegistrExpert"),
                                   [&dataModule](QWidget *parent) { return new TFormRegistrExpert(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormCreatureListSchool"),
                                   [&dataModule](QWidget *parent) { return new TFormCreatureListSchool(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormEncodeWorkTable"),
                                   [&dataModule](QWidget *parent) { return new TFormEncodeWorkTable(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormCreateRatingFinal"),
                                   [&dataModule](QWidget *parent) { return new TFormCreateRatingFinal(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormStatistic7M"),
                                   [&dataModule](QWidget *parent) { return new TFormStatistic7M(&dataModule, parent); });
}
