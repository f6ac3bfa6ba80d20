#pragma once

class QWidget;
class TDataSC;

// The commands of the menus "Пользователь" and "Помощь" that concern the coordinator's account,
// help and updates. Each runs inside the general handler of the menu.
namespace AccountCommands {

void N102Click(TDataSC &dataModule, QWidget *parent);  // personal data
void N104Click(TDataSC &dataModule, QWidget *parent);  // password change
void N10Click(TDataSC &dataModule, QWidget *parent);   // forgotten password
void N11Click(TDataSC &dataModule, QWidget *mainWindow); // update check
void N139Click(QWidget *parent);                       // About

}
