#include "UnitEncodeWorkTable.h"

#include "export/SheetLayout.h"
#include "export/Workbook.h"
#include "ui/ActionGuard.h"
#include "ui/ExportRunner.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QPushButton>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormEncodeWorkTable::TFormEncodeWorkTable(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETcodeTable"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование таблицы кодирования работ участников"));
    setListName(QStringLiteral("Таблица кодов"));
    resize(1000, 600);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно формирования таблицы кодов"));

    m_olympiads = new LookupCombo(*dataModule, QStringLiteral("EDUwoc"), QStringLiteral("id"), QStringLiteral("nameEdu"), this);
    m_olympiads->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_olympiads->setEmptyNote(QStringLiteral("Нет олимпиад"));
    Widgets::setHint(m_olympiads, QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this));
    top->addWidget(m_olympiads, 1);
    filterArea()->addLayout(top);

    setColumns({{QStringLiteral("fio"), QStringLiteral("ФИО участника"), 300},
                {QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, true, Qt::AlignCenter},
                {QStringLiteral("CODEuser"), QStringLiteral("Код работы"), 200}});
    addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт таблицы в MS Excel"),
                    [this] { BitBtn4Click(); });
    connect(m_olympiads, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    m_olympiads->reload();
    readData();
}

bool TFormEncodeWorkTable::canRead(QString *note)
{
    if (m_olympiads->hasChoice())
        return true;
    *note = m_olympiads->emptyNote();
    return false;
}

void TFormEncodeWorkTable::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("EDUID"), m_olympiads->currentKeyInt());
}

void TFormEncodeWorkTable::BitBtn4Click()
{
    m_lastExport.clear();
    if (model()->rowCount() == 0) {
        Messages::information(QStringLiteral("Нет данных для импорта"));
        return;
    }
    const QString olympiad = m_olympiads->currentField(QStringLiteral("nameEdu")).toString();
    SheetLayout layout;
    layout.folder = QStringLiteral("Таблицы кодов");
    layout.caption = QStringLiteral("Таблица кодирования работ");
    layout.filePrefix = olympiad + QLatin1Char('_');
    layout.titleRows = SheetLayout::standardTitle(dataModule(), olympiad + QStringLiteral(". Таблица кодирования работ"));
    layout.headingRows = {{QStringLiteral("№ п/п"), QStringLiteral("Фамилия, Имя, Отчество участника"), QStringLiteral("Класс"),
                           QStringLiteral("Код работы")}};
    layout.columnWidths = {6, 50, 6, 18};
    layout.runningNumber = false;
    layout.numberColumns = {1, 3}; // the running number shows as "1."
    layout.dataBlockFormat = [](Workbook &book, const SheetRange &data) {
        book.setWrap(data);
        book.setVerticalAlignment(data, VAlign::Centre);
        book.setHorizontalAlignment(SheetRange(data.firstRow, 1, data.lastRow, 1), HAlign::Centre);
        book.setNumberFormat(SheetRange(data.firstRow, 1, data.lastRow, 1), QStringLiteral("0\".\""));
        book.setHorizontalAlignment(SheetRange(data.firstRow, 3, data.lastRow, 4), HAlign::Centre);
    };
    QList<SheetRow> rows = sheetRows({QStringLiteral("fio"), QStringLiteral("classStudy"), QStringLiteral("CODEuser")});
    for (int i = 0; i < rows.size(); ++i)
        rows[i].values.prepend(QString::number(i + 1));
    ExportRunner runner(progressBar(), statusLabel());
    if (runner.run(layout, rows))
        m_lastExport = runner.savedPath();
}
