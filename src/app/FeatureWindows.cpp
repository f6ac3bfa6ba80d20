#include "FeatureWindows.h"

void registerFeatureWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    registerAccountCommands(mainWindow, dataModule);
    registerParticipantWindows(mainWindow, dataModule);
}
