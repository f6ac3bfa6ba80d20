#include "app/FeatureWindows.h"

#include "UnitListPartRegion.h"
#include "app/UnitMainSC.h"

void registerParticipantWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    mainWindow.registerChildWindow(QStringLiteral("TFormListPartRegion"),
                                   [&dataModule](QWidget *parent) { return new TFormListPartRegion(&dataModule, parent); });
}
