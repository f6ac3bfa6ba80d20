/*
 * Handles the account and help menu commands and binds them to names on the main window. Each
 * handler opens its dialog modally and does nothing if the user cancels. Otherwise it hands the
 * input to a statement or to AccountPasswords and turns each result into one message.
 * registerAccountCommands captures plain pointers to the window and the data module, so both must
 * outlive any command that can still run. It also registers the factory for the TFormMethod child
 * window.
 */
#include "AccountCommands.h"

#include "About.h"
#include "FeatureWindows.h"
#include "UnitChangePassword.h"
#include "UnitForgotPassword.h"
#include "UnitGeneralData.h"
#include "UnitMainSC.h"
#include "UnitMethod.h"
#include "UpdateCheck.h"
#include "WebAddresses.h"
#include "data/AUnitDataSC.h"
#include "data/AccountPasswords.h"
#include "data/Statement.h"
#include "text/NameCase.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"

// Loads the signed-in user's row from the GeneralData statement into the dialog. The update writes
// the three names with the first letter raised by NameCase::my_ucfirst, and the phone as it was
// typed.
void AccountCommands::N102Click(TDataSC &dataModule, QWidget *parent)
{
    TFormGeneralData dialog(parent);
    Statement generalData(dataModule, QStringLiteral("GeneralData"));
    generalData.bind(QStringLiteral("USERID"), dataModule.userID);
    generalData.open();
    dialog.setData(generalData.textValue(QStringLiteral("surname")), generalData.textValue(QStringLiteral("name")),
                   generalData.textValue(QStringLiteral("patronymic")), generalData.textValue(QStringLiteral("phone")),
                   generalData.textValue(QStringLiteral("email")));
    // The read is closed before the modal dialog runs, so no result set stays open while the user
    // edits.
    generalData.close();
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The dialog shows the email, but no email is bound here, so an edit to that field is never
    // saved.
    Statement update(dataModule, QStringLiteral("GeneralDataUPD"));
    update.bind(QStringLiteral("ID"), dataModule.userID);
    update.bind(QStringLiteral("SURNAME"), NameCase::my_ucfirst(dialog.surname()));
    update.bind(QStringLiteral("NAME"), NameCase::my_ucfirst(dialog.name()));
    update.bind(QStringLiteral("PATRONYMIC"), NameCase::my_ucfirst(dialog.patronymic()));
    update.bind(QStringLiteral("PHONE"), dialog.phone());
    update.exec();
    Messages::information(QStringLiteral("Данные обновлены."));
}

void AccountCommands::N104Click(TDataSC &dataModule, QWidget *parent)
{
    TFormChangePassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Each outcome of changePassword has its own message. The switch has no default, so a new
    // enumerator would end silently with no message.
    switch (AccountPasswords::changePassword(dataModule, dialog.password())) {
    case AccountPasswords::Change::EmptyPassword:
        Messages::error(QStringLiteral("Не введен новый пароль"));
        break;
    case AccountPasswords::Change::Mailed:
        Messages::information(QStringLiteral("На электронную почту ") + dataModule.LoginUser + QStringLiteral(" Вам отправлен новый пароль."));
        break;
    case AccountPasswords::Change::NotMailed:
        // The password is stored before the mail is tried: say that it is in force.
        Messages::error(QStringLiteral("Не удалось отправить сообщение с новым паролем.\n\r"
                                       "Новый пароль сохранён и уже действует: входите в АРМ с ним."));
        break;
    }
}

void AccountCommands::N10Click(TDataSC &dataModule, QWidget *parent)
{
    TFormForgotPassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString mailedTo;
    // resetPassword fills mailedTo with the address it used. The Mailed message shows that
    // address, while the UnknownLogin message quotes the login exactly as typed.
    switch (AccountPasswords::resetPassword(dataModule, dialog.login(), &mailedTo)) {
    case AccountPasswords::Reset::EmptyLogin:
        Messages::error(QStringLiteral("Не введен логин "));
        break;
    case AccountPasswords::Reset::NotAnEmail:
        Messages::error(QStringLiteral("Введенный логин не является адресом электронной почты"));
        break;
    case AccountPasswords::Reset::UnknownLogin:
        Messages::error(QStringLiteral("Пользователь с логином ") + dialog.login() + QStringLiteral(" не найден в БД"));
        break;
    case AccountPasswords::Reset::Mailed:
        Messages::information(QStringLiteral("На электронную почту ") + mailedTo + QStringLiteral(" Вам отправлен пароль."));
        break;
    case AccountPasswords::Reset::NotMailed:
        Messages::error(QStringLiteral("Не удалось отправить сообщение с восстановленным паролем. Проверьте правильность введенного E-Mail и повторите попытку восстановления позже."));
        break;
    }
}

void AccountCommands::N11Click(TDataSC &dataModule, QWidget *mainWindow)
{
    // Any difference between the version stored in the database and the file's version, older or
    // newer, starts the updater and returns without a message. Only equal versions report that no
    // update is needed.
    if (UpdateCheck::storedVersion(dataModule) != UpdateCheck::FileVersion()) {
        // winId() creates a native window if there is none yet, so a handle can always be passed
        // to the updater.
        Desktop::startProgram(UpdateCheck::updaterProgram(), UpdateCheck::updaterArguments(quintptr(mainWindow->winId())));
        return;
    }
    Messages::information(QStringLiteral("У Вас установлена последняя версии программы.\n\rОбновление не требуется"));
}

void AccountCommands::N139Click(QWidget *parent)
{
    TAboutBox about(parent);
    about.exec();
}

void registerAccountCommands(TFormMainSC &mainWindow, TDataSC &dataModule)
{
    // The lambdas copy these pointers, not the objects they point to.
    TFormMainSC *window = &mainWindow;
    TDataSC *data = &dataModule;
    mainWindow.registerCommand(QStringLiteral("N102"), [=] { AccountCommands::N102Click(*data, window); });
    mainWindow.registerCommand(QStringLiteral("N104"), [=] { AccountCommands::N104Click(*data, window); });
    mainWindow.registerCommand(QStringLiteral("N10"), [=] { AccountCommands::N10Click(*data, window); });
    mainWindow.registerCommand(QStringLiteral("N11"), [=] { AccountCommands::N11Click(*data, window); });
    mainWindow.registerCommand(QStringLiteral("N139"), [=] { AccountCommands::N139Click(window); });
    // The help addresses are worked out on each call, not at registration. Only onLine1 and N137
    // read the data module to get theirs.
    mainWindow.registerCommand(QStringLiteral("N146"), [] { Desktop::openUrl(WebAddresses::website()); });
    mainWindow.registerCommand(QStringLiteral("onLine1"), [=] { Desktop::openUrl(WebAddresses::onlineHelp(*data)); });
    mainWindow.registerCommand(QStringLiteral("N137"), [=] { Desktop::openUrl(WebAddresses::instruction(*data)); });
    mainWindow.registerChildWindow(QStringLiteral("TFormMethod"),
                                   [data](QWidget *parent) { return new TFormMethod(data, parent); });
}
