/*
 * Lists the school-stage experts read by "GETlistExpertS", lets the coordinator switch an expert's
 * activity and exports the list. The button and row activation both call changeActive.
 * changeActive runs "changeActiveUser" for the current row's hidden id and then rereads the list,
 * keeping the selected row. The export passes the rows shown to ExportRunner and keeps the saved
 * path.
 */
#include "UnitListExpertS.h"

#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "ui/ExportRunner.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"

#include <QPushButton>

TFormListExpertS::TFormListExpertS(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETlistExpertS"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Список экспертов школьного этапа"));
    setListName(QStringLiteral("Эксперты школьного этапа"));
    Widgets::setClientSize(this, 1500, 560);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть режим просмотра списка ШК"));
    // "id" is hidden but read by changeActive. The raw "isActive" is hidden, while the displayed
    // "isActiveCRT" column shows the activity.
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("subject"), .title = QStringLiteral("Предметная обл."), .width = 200},
                {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО эксперта"), .width = 400},
                {.field = QStringLiteral("phone"), .title = QStringLiteral("№ телефона"), .width = 110},
                {.field = QStringLiteral("email"), .title = QStringLiteral("E-Mail"), .width = 200},
                {.field = QStringLiteral("isActive"), .visible = false},
                {.field = QStringLiteral("isActiveCRT"), .title = QStringLiteral("Активн."), .alignment = Qt::AlignCenter}});
    addRowButton(addButton(QStringLiteral("BitBtn2"), QStringLiteral("(Де)Активировать"),
                           QStringLiteral("Изменить активность координатора на противоположенную"), [this] { changeActive(); }));
    addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel"),
                    [this] { BitBtn4Click(); });
    readData();
}

// The row index is not used, because changeActive works on currentRow.
void TFormListExpertS::rowActivated(int)
{
    changeActive();
}

void TFormListExpertS::changeActive()
{
    const int row = currentRow();
    // With no current row there is nothing to toggle.
    if (row < 0)
        return;
    Statement toggle(dataModule(), QStringLiteral("changeActiveUser"));
    toggle.bind(QStringLiteral("ID"), model()->fieldValue(row, QStringLiteral("id")));
    toggle.exec();
    // The list is reread so the flipped activity shows, and the same row stays selected.
    refreshKeepingRow();
}

void TFormListExpertS::BitBtn4Click()
{
    const QString title = QStringLiteral("Школьные эксперты");
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = title;
    layout.filePrefix = title;
    layout.titleRows = SheetLayout::standardTitle(dataModule(), QStringLiteral("Список школьных экспертов"));
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 5, .running = true},
        {.heading = QStringLiteral("Предметная область"), .width = 50, .field = QStringLiteral("subject")},
        {.heading = QStringLiteral("ФИО эксперта"), .width = 40, .field = QStringLiteral("FIO")},
        {.heading = QStringLiteral("№ телефона"), .width = 15, .field = QStringLiteral("phone")},
        {.heading = QStringLiteral("E-Mail"), .width = 30, .field = QStringLiteral("email")},
        {.heading = QStringLiteral("Активность в АИС"), .width = 11, .field = QStringLiteral("isActiveCRT"),
         .alignment = HAlign::Centre},
    };
    ExportRunner runner(progressBar(), statusLabel());
    // The current row is remembered and selected again after the run, so the user's selection is
    // the same after the export as before it.
    const int row = currentRow();
    const bool saved = runner.run(layout, sheetRows(layout));
    selectRow(row);
    // Unlike the code table, the path is not cleared up front. Instead it is overwritten here with
    // the saved path, or with an empty string when the run fails.
    m_lastExport = saved ? runner.savedPath() : QString();
}
