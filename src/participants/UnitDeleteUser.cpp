/*
 * Two search windows over the school's users: one deletes a user for good, the other toggles a
 * pupil's activity. Each reads the current row and runs one statement with the row's id. Both
 * refuse to act on the account the signed-in user works under, compared with dataModule().userID.
 * Deletion asks for confirmation first and reports a failed statement with an error message. After
 * a successful delete it reruns the search so the deleted row drops out. Toggling re-reads the
 * list, keeping the current row, so the new activity shows.
 */
#include "UnitDeleteUser.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QPushButton>


namespace {
// This message is shared by both windows: the signed-in user's own account can be neither deleted
// nor blocked.
const QString notYourself = QStringLiteral("Свою собственную учетную запись удалить или заблокировать нельзя:\n\r"
                                           "Вы работаете в АИС под ней.");
}

TFormDeleteUser::TFormDeleteUser(TDataSC *dataModule, QWidget *parent)
    : CountedSearchWindow(dataModule, QStringLiteral("GETDeleteUser"), QStringLiteral("GETcountDeleteUser"), 998, parent)
{
    setObjectName(QStringLiteral("FormDeleteUser"));
    setWindowTitle(QStringLiteral("Удаление пользователей из БД"));
    setListName(QStringLiteral("Пользователи"));
    Widgets::setClientSize(this, 1326, 589);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 200},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200},
                {.field = QStringLiteral("phone"), .title = QStringLiteral("№ телефона"), .width = 200},
                {.field = QStringLiteral("email"), .title = QStringLiteral("E-Mail"), .width = 250},
                {.field = QStringLiteral("nameRole"), .title = QStringLiteral("Роль в АИС"), .width = 200}});
    // With no listed user there is nothing to delete.
    m_delete = addButton(QStringLiteral("BitBtn3"), QStringLiteral("Удалить"), QStringLiteral("Удалить выбранного пользователя"),
                         [this] { deleteClick(); });
    addRowButton(m_delete);
    m_delete->setEnabled(false);
}

// Activating a row acts as pressing "Удалить" on the current row, confirmation included.
void TFormDeleteUser::rowActivated(int)
{
    deleteClick();
}

void TFormDeleteUser::deleteClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const auto text = [this, row](const char *field) { return model()->fieldValue(row, QString::fromLatin1(field)).toString(); };
    const int userId = model()->fieldValue(row, QStringLiteral("id")).toInt();
    // The own-account check comes before any question is asked or statement run.
    if (userId == dataModule().userID) {
        Messages::warning(notYourself);
        return;
    }
    const QString question = QStringLiteral("Пользователь\n\r") + text("surname") + QLatin1Char(' ') + text("nameP")
        + QLatin1Char(' ') + text("patronymic") + QStringLiteral("\n\rБудет удален из БД. Восстановление будет не возможным.")
        + QStringLiteral("\n\rПродолжить?");
    // The question names the user and warns that the deletion can't be undone; Cancel stops here
    // with nothing written.
    if (!Messages::warningYesCancel(question))
        return;
    Statement remove(dataModule(), QStringLiteral("DeleteUser"));
    // The statement gets the user's role as well as the record id, with the role read from the
    // row's RoleID field.
    remove.bind(QStringLiteral("ROLEID"), model()->fieldValue(row, QStringLiteral("RoleID")).toInt());
    remove.bind(QStringLiteral("IDRECORD"), userId);
    // A failing delete raises AppError. It is shown as a message, and the list is left as it was,
    // not searched again.
    try {
        remove.exec();
    } catch (const AppError &) {
        Messages::error(QStringLiteral("При удалении возникла ошибка."));
        return;
    }
    // Reruns the search so the deleted user no longer appears in the list.
    searchClick();
}

TFormBlockPart::TFormBlockPart(TDataSC *dataModule, QWidget *parent)
    : CountedSearchWindow(dataModule, QStringLiteral("GETblockPart"), QStringLiteral("countBlockPart"), 998, parent)
{
    setObjectName(QStringLiteral("FormBlockPart"));
    setWindowTitle(QStringLiteral("Блокировка участников"));
    setListName(QStringLiteral("Участники"));
    Widgets::setClientSize(this, 1100, 548);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 200},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200},
                {.field = QStringLiteral("phone"), .title = QStringLiteral("Телефон"), .width = 120},
                {.field = QStringLiteral("email"), .title = QStringLiteral("E-Mail"), .width = 250},
                {.field = QStringLiteral("isActiveCRT"), .title = QStringLiteral("Активн."), .width = 70, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("isActive"), .visible = false}});
    m_toggle = addButton(QStringLiteral("BitBtn3"), QStringLiteral("(Де)Активировать"),
                         QStringLiteral("Изменить активность участника на противоположенную"), [this] { toggleClick(); });
    addRowButton(m_toggle);
    m_toggle->setEnabled(false);
}

// Activating a row toggles that pupil at once, with no question asked.
void TFormBlockPart::rowActivated(int)
{
    toggleClick();
}

void TFormBlockPart::toggleClick()
{
    const int row = currentRow();
    // Needs both a current row and a non-empty model before the id is read.
    if (row < 0 || model()->rowCount() == 0)
        return;
    const int userId = model()->fieldValue(row, QStringLiteral("id")).toInt();
    if (userId == dataModule().userID) {
        Messages::warning(notYourself);
        return;
    }
    // Only the id is bound; the window passes no new state, so the statement itself sets the
    // pupil's new activity.
    Statement toggle(dataModule(), QStringLiteral("changeActiveUser"));
    toggle.bind(QStringLiteral("ID"), userId);
    toggle.exec();
    // Refreshes while keeping the row, so its "Активн." column shows the new state.
    refreshKeepingRow();
}
