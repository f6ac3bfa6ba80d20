#pragma once

class TDataSC;
class TFormMainSC;

// Ties every feature window and menu command of the subsystems to the main menu.
void registerFeatureWindows(TFormMainSC &mainWindow, TDataSC &dataModule);

// One function per subsystem, each in its own folder.
void registerAccountCommands(TFormMainSC &mainWindow, TDataSC &dataModule);
void registerParticipantWindows(TFormMainSC &mainWindow, TDataSC &dataModule);
void registerSchoolWindows(TFormMainSC &mainWindow, TDataSC &dataModule);
void registerSchoolStageWindows(TFormMainSC &mainWindow, TDataSC &dataModule);
void registerApplicationWindows(TFormMainSC &mainWindow, TDataSC &dataModule);
void registerDiplomaWindows(TFormMainSC &mainWindow, TDataSC &dataModule);
