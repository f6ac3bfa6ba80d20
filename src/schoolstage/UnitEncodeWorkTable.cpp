/*
 * Shows each school-stage participant's work code for the chosen olympiad and exports the table to
 * a spreadsheet. The window is a ListWindow over "GETcodeTable", and its two overrides feed that
 * list. canRead reports whether an olympiad is chosen, and bindFilters binds the olympiad's key as
 * EDUID. The export builds a SheetLayout whose title and file name come from the olympiad's name
 * and passes it with the shown rows to ExportRunner. The saved path is kept in m_lastExport.
 */
#include "UnitEncodeWorkTable.h"

#include "export/SheetLayout.h"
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
    Widgets::setClientSize(this, 1000, 600);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно формирования таблицы кодов"));

    // Olympiads come from "EDUwoc". The "nameEdu" field shown here is also read by the export for
    // the file prefix and the title.
    m_olympiads = new LookupCombo(*dataModule, QStringLiteral("EDUwoc"), QStringLiteral("id"), QStringLiteral("nameEdu"), this);
    m_olympiads->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_olympiads->setEmptyNote(QStringLiteral("Нет олимпиад"));
    Widgets::setHint(m_olympiads, QStringLiteral("Выбор общеобразовательного мероприятия (олимпиады)"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие (олимпиада):"), this));
    top->addWidget(m_olympiads, 1);
    filterArea()->addLayout(top);

    setColumns({{.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО участника"), .width = 300},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("CODEuser"), .title = QStringLiteral("Код работы"), .width = 200}});
    addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт таблицы в MS Excel"),
                    [this] { BitBtn4Click(); });
    // Every new choice rereads the table inside ActionGuard::run.
    connect(m_olympiads, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    m_olympiads->reload();
    readData();
}

// Returns true only while an olympiad is chosen. Otherwise it writes the combo's empty note ("Нет
// олимпиад") into *note and returns false, so note must not be null.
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
    // The path is cleared first, so an empty table or a failed export leaves lastExport empty
    // rather than pointing to an older file.
    m_lastExport.clear();
    // An empty table shows a message and writes no file.
    if (model()->rowCount() == 0) {
        Messages::information(QStringLiteral("Нет данных для импорта"));
        return;
    }
    const QString olympiad = m_olympiads->currentField(QStringLiteral("nameEdu")).toString();
    SheetLayout layout;
    layout.folder = QStringLiteral("Таблицы кодов");
    layout.caption = QStringLiteral("Таблица кодирования работ");
    // The file name starts with the olympiad's name and an underscore, for example "X_" for an
    // olympiad named X.
    layout.filePrefix = olympiad + QLatin1Char('_');
    layout.titleRows = SheetLayout::standardTitle(dataModule(), olympiad + QStringLiteral(". Таблица кодирования работ"));
    // The "Класс" column is marked as a number, so the class is written as a numeric cell rather
    // than as text.
    layout.columns = {
        // The running number shows as "1.".
        {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true, .alignment = HAlign::Centre,
         .numberFormat = QStringLiteral("0\".\"")},
        {.heading = QStringLiteral("Фамилия, Имя, Отчество участника"), .width = 50, .field = QStringLiteral("fio")},
        {.heading = QStringLiteral("Класс"), .width = 6, .field = QStringLiteral("classStudy"), .alignment = HAlign::Centre,
         .number = true},
        {.heading = QStringLiteral("Код работы"), .width = 18, .field = QStringLiteral("CODEuser"), .alignment = HAlign::Centre},
    };
    layout.dataVertical = VAlign::Centre;
    ExportRunner runner(progressBar(), statusLabel());
    // The path is kept only when the run reports success.
    if (runner.run(layout, sheetRows(layout)))
        m_lastExport = runner.savedPath();
}
