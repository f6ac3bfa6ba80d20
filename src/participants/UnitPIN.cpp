/*
 * Shows the users' PINs in the grid of the base search-list window, where a PIN can be edited in
 * place; the base calls writeRow with the edited row, field and value. A "Назначить" button opens
 * the PIN dialog for the current row instead, stores the new PIN through AccountCredentials and
 * then reads the list again.
 */
#include "UnitPIN.h"

#include "AccountCredentials.h"
#include "UnitPinEdit.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"

#include <QPushButton>

TFormPIN::TFormPIN(TDataSC *dataModule, QWidget *parent)
    : UserSearchListWindow(dataModule, QStringLiteral("GETpin"), QStringLiteral("IDhash"), QStringLiteral("PIN"), 150,
                           QStringLiteral("PIN Вы можете изменить непосредственно в таблице"), parent)
{
    setWindowTitle(QStringLiteral("PIN коды участников"));
    setListName(QStringLiteral("PIN-коды участников"));
    addRowButton(addButton(QStringLiteral("BitBtn4"), QStringLiteral("Назначить"),
                           QStringLiteral("Назначить новый PIN"), [this] { BitBtn4Click(); }));
    placeNote();
}

void TFormPIN::BitBtn4Click()
{
    // With no row selected there is no user to give a PIN to.
    if (currentRow() < 0)
        return;
    TFormPinEdit dialog(currentValue(QStringLiteral("surname")).toString(),
                        currentValue(QStringLiteral("IDhash")).toString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AccountCredentials credentials(dataModule());
    // The user is found by the row's "id" field. The PIN comes from the dialog, which enables its
    // confirm button only when six digits have been entered.
    credentials.setPin(currentValue(QStringLiteral("id")).toInt(), dialog.pin());
    // The list is read again so that the grid shows the stored PIN, and the selection stays on the
    // same row.
    researchKeepingRow();
    Messages::information(QStringLiteral("Новый PIN установлен."));
}

void TFormPIN::writeRow(int row, const QString &field, const QString &value)
{
    AccountCredentials credentials(dataModule());
    // All four texts of the row are sent back together with its id. The edited field and its new
    // value go into each rowText call along with the column's own name.
    credentials.updatePinRow(model()->fieldValue(row, QStringLiteral("id")).toInt(),
                             rowText(row, QStringLiteral("surname"), field, value),
                             rowText(row, QStringLiteral("name"), field, value),
                             rowText(row, QStringLiteral("patronymic"), field, value),
                             rowText(row, QStringLiteral("IDhash"), field, value));
}
