/*
 * Lists the school's users with their roles and changes one user's role. Pressing "Изменить" or
 * activating a row reads the current row and opens TFormSetNewRole with the user's roleID and a
 * heading. The chosen role goes to applyRole. applyRole refuses to take the coordinator role from
 * the last active school coordinator; otherwise it writes the role with SETchangeRole and
 * refreshes the list on the same row.
 */
#include "UnitChangeRole.h"

#include "UnitSetNewRole.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QPushButton>

TFormChangeRole::TFormChangeRole(TDataSC *dataModule, QWidget *parent)
    : CountedSearchWindow(dataModule, QStringLiteral("GETchangeRole"), QStringLiteral("GETcountChangeRole"), 2000, parent)
{
    setObjectName(QStringLiteral("FormChangeRole"));
    setWindowTitle(QStringLiteral("Изменение роли пользователя АИС"));
    setListName(QStringLiteral("Пользователи"));
    Widgets::setClientSize(this, 1325, 594);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 180},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 180},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 180},
                {.field = QStringLiteral("phone"), .title = QStringLiteral("№ телефона"), .width = 200},
                {.field = QStringLiteral("email"), .title = QStringLiteral("E-Mail"), .width = 250},
                {.field = QStringLiteral("roleID"), .visible = false},
                {.field = QStringLiteral("roleCRT"), .title = QStringLiteral("Роль в АИС"), .width = 200}});
    m_change = addButton(QStringLiteral("BitBtn3"), QStringLiteral("Изменить"), QStringLiteral("Изменить роль пользователя"),
                         [this] { changeClick(); });
    addRowButton(m_change);
    // The button is disabled when the window opens, before any user is listed.
    m_change->setEnabled(false);
}

// Activating a row, whatever its number, acts as pressing "Изменить" on the current row.
void TFormChangeRole::rowActivated(int)
{
    changeClick();
}

void TFormChangeRole::changeClick()
{
    const int row = currentRow();
    // With no current row (-1), for example in an empty list, there is nothing to change.
    if (row < 0)
        return;
    const auto text = [this, row](const char *field) { return model()->fieldValue(row, QString::fromLatin1(field)).toString(); };
    // The dialog heading gives the role text, then the full name, as "roleCRT: surname nameP
    // patronymic".
    const QString heading = text("roleCRT") + QStringLiteral(": ") + text("surname") + QLatin1Char(' ') + text("nameP")
        + QLatin1Char(' ') + text("patronymic");
    TFormSetNewRole dialog(dataModule(), model()->fieldValue(row, QStringLiteral("roleID")).toInt(), heading, this);
    // A cancelled dialog, or one accepted with no role chosen, leaves the role as it is.
    if (dialog.exec() != QDialog::Accepted || !dialog.roles()->hasChoice())
        return;
    applyRole(row, dialog.roles()->currentKeyInt());
}

bool TFormChangeRole::applyRole(int row, int newRole)
{
    const int userId = model()->fieldValue(row, QStringLiteral("id")).toInt();
    // A school keeps at least one active coordinator: otherwise nobody could sign in for it.
    if (model()->fieldValue(row, QStringLiteral("roleID")).toInt() == TDataSC::roleID && newRole != TDataSC::roleID) {
        // Counts the school's active coordinators with the session role, the school and this
        // user's id bound. A count of 0 means the change is refused before anything is written.
        Statement others(dataModule(), QStringLiteral("countSchoolCoordinators"));
        others.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
        others.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
        others.bind(QStringLiteral("USERID"), userId);
        others.open();
        if (others.intValue(QStringLiteral("countRec")) == 0) {
            Messages::warning(QStringLiteral("Роль не изменена.\n\rЭто единственный активный школьный координатор Вашей ОО: "
                                             "без него в АИС не сможет войти ни один координатор школы.\n\r"
                                             "Сначала назначьте роль школьного координатора другому пользователю."));
            return false;
        }
    }
    // Any other case writes at once: making someone a coordinator, or moving between roles other
    // than coordinator, needs no count.
    Statement change(dataModule(), QStringLiteral("SETchangeRole"));
    change.bind(QStringLiteral("ROLEID"), newRole);
    change.bind(QStringLiteral("IDREC"), userId);
    change.exec();
    // Re-reads the list and keeps the current row, so the grid shows the new role text in the same
    // place.
    refreshKeepingRow();
    return true;
}
