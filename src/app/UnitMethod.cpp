/*
 * Shows the rows of the GETmethod statement as a four-column list and opens the chosen row's file
 * in the browser. ListWindow supplies the close button, the model and the current row. The
 * constructor adds the "Просмотр" button and registers it with addRowButton, sets the columns,
 * then reads the data. The button and row activation both go through BitBtn4Click.
 */
#include "UnitMethod.h"

#include "WebAddresses.h"
#include "ui/Desktop.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"

#include <QPushButton>
#include <QTableView>

TFormMethod::TFormMethod(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETmethod"), parent)
{
    setObjectName(QStringLiteral("FormMethod"));
    setWindowTitle(QStringLiteral("Просмотр и скачивание методических, контрольно-измерительных материалов"));
    setListName(QStringLiteral("Методические материалы"));
    Widgets::setClientSize(this, 1047, 299);
    Widgets::setHint(closeButton(), QStringLiteral("Завершить режим просмотра и загрузки методических материалов"));
    m_viewButton = addButton(QStringLiteral("BitBtn4"), QStringLiteral("Просмотр"),
                             QStringLiteral("Загрузить на локальный компьютер выбранный документ"), [this] { BitBtn4Click(); });
    addRowButton(m_viewButton);
    setColumns({
        {.field = QStringLiteral("name"), .title = QStringLiteral("Уч. год"), .width = 80, .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("nameEdu"), .title = QStringLiteral("Олимпиада"), .width = 300},
        {.field = QStringLiteral("comment"), .title = QStringLiteral("Коментарий"), .width = 300},
        {.field = QStringLiteral("bodyFile"), .title = QStringLiteral("Файл"), .width = 200},
    });
    readData();
}

void TFormMethod::BitBtn4Click()
{
    const int row = currentRow();
    // Does nothing when the list is empty or the row is negative.
    if (model()->rowCount() == 0 || row < 0)
        return;
    // WebAddresses::methodologyFile turns the row's bodyFile into a file-server address with
    // backslashes turned into slashes.
    Desktop::openUrl(WebAddresses::methodologyFile(dataModule(), model()->fieldValue(row, QStringLiteral("bodyFile")).toString()));
}

void TFormMethod::rowActivated(int)
{
    // Activation does the same as the button; the row argument is ignored, and BitBtn4Click reads
    // currentRow instead.
    BitBtn4Click();
}
