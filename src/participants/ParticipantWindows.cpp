/*
 * Registers the participant windows with the main window by their class names, each as a factory
 * that builds the window on the shared data module under the given parent. It also adds the N37
 * command for the prize-winner report. The factories capture the data module by reference, and the
 * command also captures the main window by reference, so both must outlive every later call of
 * them.
 */
#include "app/FeatureWindows.h"

#include "UnitEmergencyAppend.h"
#include "UnitListPartRegion.h"
#include "UnitLogPassPart.h"
#include "UnitPIN.h"
#include "UnitSetEduUser.h"
#include "UnitChangeClassPart.h"
#include "UnitChangeRole.h"
#include "UnitDeleteUser.h"
#include "UnitEmergencyAdd.h"
#include "UnitMentors.h"
#include "UnitParticipantApp.h"
#include "UnitPrizeWinner01.h"
#include "UnitSetEventUser.h"
#include "app/UnitMainSC.h"
#include "ui/Widgets.h"

void registerParticipantWindows(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    // Each factory creates a new window on every call; nothing here reuses an open one.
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
    mainWindow.registerChildWindow(QStringLiteral("TFormEmergencyAdd"),
                                   [&dataModule](QWidget *parent) { return new TFormEmergencyAdd(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormMentors"),
                                   [&dataModule](QWidget *parent) { return new TFormMentors(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormSetEventUser"),
                                   [&dataModule](QWidget *parent) { return new TFormSetEventUser(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormChangeClassPart"),
                                   [&dataModule](QWidget *parent) { return new TFormChangeClassPart(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormChangeRole"),
                                   [&dataModule](QWidget *parent) { return new TFormChangeRole(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormDeleteUser"),
                                   [&dataModule](QWidget *parent) { return new TFormDeleteUser(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormBlockPart"),
                                   [&dataModule](QWidget *parent) { return new TFormBlockPart(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormParticipantApp"),
                                   [&dataModule](QWidget *parent) { return new TFormParticipantApp(&dataModule, parent); });
    mainWindow.registerChildWindow(QStringLiteral("TFormParticipantNoApp"),
                                   [&dataModule](QWidget *parent) { return new TFormParticipantNoApp(&dataModule, parent); });
    // The success report is a window of its own beside the main window, opened once. The main
    // window owns it: it closes with a new sign-in and with the program.
    mainWindow.registerCommand(QStringLiteral("N37"), [&dataModule, &mainWindow] {
        // Only a direct child of the main window counts, so the report created below is found and
        // reused on the next run, and the main window stays its single owner.
        auto *report = mainWindow.findChild<TFormPrizeWinner01 *>(QString(), Qt::FindDirectChildrenOnly);
        if (!report) {
            report = new TFormPrizeWinner01(&dataModule, &mainWindow);
            // The report has the main window as parent but carries the Qt::Window flag, so it is a
            // separate top-level window rather than one drawn inside the main window.
            report->setWindowFlag(Qt::Window);
            // Fitting to the screen happens only at creation; a reused report keeps the size and
            // place the user gave it.
            Widgets::fitOnScreen(report);
        }
        // Together, show, raise and activate bring an existing report to the front on each
        // command, even when it is hidden or behind other windows.
        report->show();
        report->raise();
        report->activateWindow();
    });
}
