#include "app/FeatureWindows.h"

#include "app/UnitMainSC.h"

void registerSchoolWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    Q_UNUSED(mainWindow);
    Q_UNUSED(dataModule);
}
