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

    const auto child = [&mainWindow, &dataModule](const char *windowClass, auto make) {
        mainWindow.registerChildWindow(QString::fromLatin1(windowClass),
                                       [&dataModule, make](QWidget *parent) -> QWidget * { return make(&dataModule, parent); });
    };
    child("TFormEmergencyAdd", [](TDataSC *d, QWidget *p) { return new TFormEmergencyAdd(d, p); });
    child("TFormMentors", [](TDataSC *d, QWidget *p) { return new TFormMentors(d, p); });
    child("TFormSetEventUser", [](TDataSC *d, QWidget *p) { return new TFormSetEventUser(d, p); });
    child("TFormChangeClassPart", [](TDataSC *d, QWidget *p) { return new TFormChangeClassPart(d, p); });
    child("TFormChangeRole", [](TDataSC *d, QWidget *p) { return new TFormChangeRole(d, p); });
    child("TFormDeleteUser", [](TDataSC *d, QWidget *p) { return new TFormDeleteUser(d, p); });
    child("TFormBlockPart", [](TDataSC *d, QWidget *p) { return new TFormBlockPart(d, p); });
    child("TFormParticipantApp", [](TDataSC *d, QWidget *p) { return new TFormParticipantApp(d, p); });
    child("TFormParticipantNoApp", [](TDataSC *d, QWidget *p) { return new TFormParticipantNoApp(d, p); });
    // The success report is a window of its own beside the main window, opened once. The main
    // window owns it: it closes with a new sign-in and with the program.
    mainWindow.registerCommand(QStringLiteral("N37"), [&dataModule, &mainWindow] {
        auto *report = mainWindow.findChild<TFormPrizeWinner01 *>(QString(), Qt::FindDirectChildrenOnly);
        if (!report) {
            report = new TFormPrizeWinner01(&dataModule, &mainWindow);
            report->setWindowFlag(Qt::Window);
            Widgets::fitOnScreen(report);
        }
        report->show();
        report->raise();
        report->activateWindow();
    });
}
