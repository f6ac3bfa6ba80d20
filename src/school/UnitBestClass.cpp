/*
 * Shows the school's mean olympiad score per class, for a chosen event, year and stage, as a grid
 * with a bar chart beside it and an Excel export. The constructor builds the lists, the columns
 * and the chart, and then firstRead() fills them. A choice in the event list reads the grid again;
 * bindFilters adds EDUID before the base class binds year and stage. afterRead() retitles the
 * chart from the current choices, titleClick() reads again in a sorted order, and BitBtn4Click()
 * writes the shown rows to a workbook.
 */
#include "UnitBestClass.h"

#include "data/Statement.h"

#include "ChartPanel.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/SheetLayout.h"
#include "export/Workbook.h"
#include "ui/ActionGuard.h"
#include "ui/ExportRunner.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString allEvents = QStringLiteral("Все общеоразовательные мероприятия");
}

TFormBestClass::TFormBestClass(TDataSC *dataModule, QWidget *parent)
    : ClassChartWindow(dataModule, QStringLiteral("AVGresultBest"), parent)
{
    setObjectName(QStringLiteral("FormBestClass"));
    setWindowTitle(QStringLiteral("Рейтинг классов ОО по результатам ВСОШ"));
    setListName(QStringLiteral("Рейтинг классов"));
    Widgets::setClientSize(this, 1151, 581);
    {
        // The window's lookups go to the server together, before they are read one by one.
        Statement school(*dataModule, QStringLiteral("GETnameSchool"));
        school.bind(QStringLiteral("SCHOOLID"), dataModule->schoolID);
        Statement events(*dataModule, QStringLiteral("EDUbest"));
        Statement years(*dataModule, QStringLiteral("GETperiod"));
        Statement stages(*dataModule, QStringLiteral("GETlevel"));
        Statement::prefetch({&school, &events, &years, &stages});
    }
    m_schoolName = SheetLayout::schoolName(*dataModule);

    m_events = new LookupCombo(*dataModule, QStringLiteral("EDUbest"), QStringLiteral("id"), QStringLiteral("nameEdu"), this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор олимпиады"));
    m_events->setAllRow(allEvents);
    m_events->reload();
    // The window starts on key 0 in the event list.
    m_events->setCurrentKey(0);
    makeChoiceLists(true);
    // m_stages exists only after makeChoiceLists(true), so its hint must come after that call.
    Widgets::setHint(m_stages, QStringLiteral("Выбор этапа ВСОШ"));
    filterArea()->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие:"), this));
    filterArea()->addWidget(m_events);
    filterArea()->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    filterArea()->addWidget(m_years);
    filterArea()->addWidget(new QLabel(QStringLiteral("Этап ВСОШ:"), this));
    filterArea()->addWidget(m_stages);
    connect(m_events, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });

    // The columns are kept in m_columns so that titleClick can apply them again after it replaces
    // the rows.
    m_columns = {{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 64, .alignment = Qt::AlignCenter},
                 {.field = QStringLiteral("avgResultF"), .title = QStringLiteral("Ср.Балл"), .width = 150}};
    setColumns(m_columns);
    // The header's sectionClicked connections to this window are removed, so a click on a title
    // reaches only titleClick.
    disconnect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ActionGuard::run([this, column] { titleClick(column); }); });

    auto *chart = new ChartPanel(QStringLiteral("Рейтинг классов"), this, QStringLiteral("SpeedButton1"),
                                 QStringLiteral("SpeedButton2"));
    chart->setLabelFormat(QStringLiteral("%.1f"));
    // The chart plots avgResult, the number, while the grid shows avgResultF.
    placeChart(chart, {{QStringLiteral("Ср.Балл"), QStringLiteral("avgResult")}});

    QPushButton *exportButton = addButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"),
                                          QStringLiteral("Формирование отчета в MS Excel"), [this] { BitBtn4Click(); });
    Q_UNUSED(exportButton);
    progressBar()->show();
    statusLabel()->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    // The first read comes last, once every list and the chart exist, because reading binds all
    // three lists and afterRead retitles the chart.
    firstRead();
}

void TFormBestClass::bindFilters(Statement &statement)
{
    // An event list with no choice sends 0 as EDUID.
    statement.bind(QStringLiteral("EDUID"), m_events->hasChoice() ? m_events->currentKeyInt() : 0);
    ClassChartWindow::bindFilters(statement);
}

QStringList TFormBestClass::titleLines() const
{
    // The choices on one line (wrapped to the chart's width): the plot keeps most of the height.
    return {m_schoolName, QStringLiteral("Рейтинг классов по результатам ВСОШ"),
            QStringLiteral("Учебный год - ") + m_years->currentText() + QStringLiteral(". Этап ВСОШ - ")
                + m_stages->currentText() + QStringLiteral(". Общеобразовательное мероприятие - ") + m_events->currentText()};
}

void TFormBestClass::afterRead()
{
    // Runs after each read, so the chart's title names the choices the grid was read with.
    m_chart->setTitleLines(titleLines());
}

void TFormBestClass::titleClick(int column)
{
    QString field = model()->fieldName(column);
    if (field.isEmpty())
        return;
    // The grid shows the mean as text with two decimals; the order is that of the number.
    if (field.compare(QLatin1String("avgResultF"), Qt::CaseInsensitive) == 0)
        field = QStringLiteral("avgResult");
    // With no year or no stage chosen, the click does nothing and shows no message, since the note
    // pointer is null.
    if (!canRead(nullptr))
        return;
    Statement &list = statement();
    // The bindings are rebuilt from scratch: SCHOOLID, then EDUID, then the base filters, the same
    // path as bindFilters takes on a normal read.
    list.clearBindings();
    list.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    bindFilters(list);
    dataModule().SortSQL(list, field);
    model()->setRows(list.takeQuery());
    // The saved m_columns are applied again to the new rows, and the selection moves to the top
    // row.
    GridView::applyColumns(grid(), model(), m_columns);
    selectRow(0);
}

void TFormBestClass::BitBtn4Click()
{
    SheetLayout layout;
    layout.folder = QStringLiteral("Статистика");
    layout.caption = QStringLiteral("Рейтинг классов");
    layout.filePrefix = QStringLiteral(" Рейтинг классов ");
    layout.titleRows = {QStringLiteral("Образовательный центр \"Кевран\""), m_schoolName,
                        QStringLiteral("Рейтинг классов по результатам ВСОШ"),
                        QStringLiteral("Учебный год - ") + m_years->currentText() + QStringLiteral(". Этап ВСОШ - ")
                            + m_stages->currentText() + QStringLiteral(". Общеобразовательное мероприятие - ")
                            + m_events->currentText()};
    layout.columns = {
        {.heading = QStringLiteral("Класс"), .width = 30, .field = QStringLiteral("classStudy"), .number = true},
        {.heading = QStringLiteral("Ср.Балл"), .width = 20, .field = QStringLiteral("avgResultF"), .number = true,
         .numberFormat = QStringLiteral("0.00")},
    };
    // Title rows 1 to 3 are 20 high; row 4, the long line of choices, is 50.
    layout.rowHeights = {{1, 20}, {2, 20}, {3, 20}, {4, 50}};
    layout.selectRow = 5;
    // The current row is noted before the export and selected again after it, whether or not a
    // file was saved.
    const int row = currentRow();
    ExportRunner runner(progressBar(), statusLabel());
    const bool saved = runner.run(layout, sheetRows(layout));
    // An export that did not save leaves savedPath() empty rather than holding the path of an
    // earlier export.
    m_savedPath = saved ? runner.savedPath() : QString();
    selectRow(row);
}
