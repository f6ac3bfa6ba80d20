/*
 * Lists logins from the LogPassPart statement in a searchable UserSearchListWindow, where names
 * and the login can be edited in the grid. Two row buttons deal with passwords. Both open
 * TFormPasswordEdit for the current row's surname, in check or set mode, and hand the entered
 * password to AccountCredentials. A check goes by the row's e-mail and a new password by the row's
 * id. Each edit made in the grid is written back through writeRow as a whole row.
 */
#include "UnitLogPassPart.h"

#include "AccountCredentials.h"
#include "UnitPasswordEdit.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QPushButton>

TFormLogPassPart::TFormLogPassPart(TDataSC *dataModule, QWidget *parent)
    : UserSearchListWindow(dataModule, QStringLiteral("LogPassPart"), QStringLiteral("email"),
                           QStringLiteral("Логин"), 250,
                           QStringLiteral("Логин Вы можете изменить непосредственно в таблице"), parent)
{
    setWindowTitle(QStringLiteral("Логины и пароли участников"));
    setListName(QStringLiteral("Логины участников"));
    addRowButton(addButton(QStringLiteral("BitBtn3"), QStringLiteral("Проверить"),
                           QStringLiteral("Проверить правильность пароля"), [this] { BitBtn3Click(); }));
    addRowButton(addButton(QStringLiteral("BitBtn4"), QStringLiteral("Назначить"),
                           QStringLiteral("Назначить новый пароль"), [this] { BitBtn4Click(); }));
    placeNote();
}

void TFormLogPassPart::showEvent(QShowEvent *event)
{
    UserSearchListWindow::showEvent(event);
    // Focus moves to the search field only after the base class has handled the show.
    searchField()->setFocus();
}

void TFormLogPassPart::BitBtn3Click()
{
    if (currentRow() < 0)
        return;
    TFormPasswordEdit dialog(TFormPasswordEdit::Mode::Check, currentValue(QStringLiteral("surname")).toString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AccountCredentials credentials(dataModule());
    // checkPassword yields a single boolean, so a wrong password and a blocked account get the
    // same answer.
    if (credentials.checkPassword(currentValue(QStringLiteral("email")).toString(), dialog.password()))
        Messages::information(QStringLiteral("Пароль верный."));
    else
        Messages::information(QStringLiteral("Пароль НЕ верный или учетная запись заблокирована."));
}

void TFormLogPassPart::BitBtn4Click()
{
    if (currentRow() < 0)
        return;
    TFormPasswordEdit dialog(TFormPasswordEdit::Mode::Set, currentValue(QStringLiteral("surname")).toString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AccountCredentials credentials(dataModule());
    credentials.setPassword(currentValue(QStringLiteral("id")).toInt(), dialog.password());
    Messages::information(QStringLiteral("Новый пароль установлен."));
}

void TFormLogPassPart::writeRow(int row, const QString &field, const QString &value)
{
    AccountCredentials credentials(dataModule());
    // All four text columns are sent on every edit. rowText gets each column name together with
    // the edited field and its new value, and the id is read from the model row.
    credentials.updateLoginRow(model()->fieldValue(row, QStringLiteral("id")).toInt(),
                               rowText(row, QStringLiteral("surname"), field, value),
                               rowText(row, QStringLiteral("name"), field, value),
                               rowText(row, QStringLiteral("patronymic"), field, value),
                               rowText(row, QStringLiteral("email"), field, value));
}
