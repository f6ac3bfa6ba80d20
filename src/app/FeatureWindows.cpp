/*
 * Passes the same main window and data module to each subsystem's registration function in turn,
 * so one call wires up every feature.
 */
#include "FeatureWindows.h"

void registerFeatureWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    registerAccountCommands(mainWindow, dataModule);
    registerParticipantWindows(mainWindow, dataModule);
    registerSchoolWindows(mainWindow, dataModule);
    registerSchoolStageWindows(mainWindow, dataModule);
    registerApplicationWindows(mainWindow, dataModule);
    registerDiplomaWindows(mainWindow, dataModule);
}
