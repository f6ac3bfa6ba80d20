/*
 * Connects the school section to the main window. The command N13 runs
 * TFormListSchoolAdminEdit::N13Click. Six child windows are registered by class name, and each is
 * created on demand with the data module and the parent that the main window passes in.
 */
#include "app/FeatureWindows.h"

#include "UnitBestClass.h"
#include "UnitChangeClassStudy.h"
#include "UnitListSchoolAdminEdit.h"
#include "UnitSchoolSubject.h"
#include "UnitScoolPartApp.h"
#include "UnitStudentSize.h"
#include "UnitStudentSizeReg.h"
#include "app/UnitMainSC.h"

void registerSchoolWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    // The lambdas keep these raw pointers, so the main window and the data module must outlive
    // every command and factory registered here.
    TFormMainSC *window = &mainWindow;
    TDataSC *data = &dataModule;
    mainWindow.registerCommand(QStringLiteral("N13"), [=] { TFormListSchoolAdminEdit::N13Click(*data, window); });
    mainWindow.registerChildWindow(QStringLiteral("TFormStudentSize"),
                                   [data](QWidget *parent) { return new TFormStudentSize(data, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormStudentSizeReg"),
                                   [data](QWidget *parent) { return new TFormStudentSizeReg(data, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormSchoolSubject"),
                                   [data](QWidget *parent) { return new TFormSchoolSubject(data, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormScoolPartApp"),
                                   [data](QWidget *parent) { return new TFormScoolPartApp(data, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormChangeClassStudy"),
                                   [data](QWidget *parent) { return new TFormChangeClassStudy(data, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormBestClass"),
                                   [data](QWidget *parent) { return new TFormBestClass(data, parent); });
}
