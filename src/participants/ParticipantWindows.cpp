#include "app/FeatureWindows.h"

#include "UnitEmergencyAppend.h"
#include "UnitListPartRegion.h"
#include "UnitLogPassPart.h"
#include "UnitPIN.h"
#include "UnitSetEduUser.h"
#include "app/UnitMainSC.h"

void registerParticipantWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    mainWindow.registerChildWindow(QStringLiteral("TFormListPartRegion"),
                                   [&dataModule](QWidget *parent) { return new TFormListPartRegion(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormEmergencyAppend"),
                                   [&dataModule](QWidget *parent) { return new TFormEmergencyAppend(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormSetEduUser"),
                                   [&dataModule](QWidget *parent) { return new TFormSetEduUser(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormLogPassPart"),
                                   [&dataModule](QWidget *parent) { return new TFormLogPassPart(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormPIN"),
                                   [&dataModule](QWidget *parent) { return new TFormPIN(&dataModule, parent); });
}
