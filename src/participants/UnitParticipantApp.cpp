/*
 * One window class serves both lists, and the applied flag decides which. The flag selects the
 * list query, the count query, the grid columns and the texts and columns of the export. The
 * school-year combo drives each read. Choosing a year calls readData, canRead stops the read while
 * there is no year, bindFilters passes the chosen year's id, and afterRead enables the export. The
 * export builds a SheetLayout and hands it to exportSheet together with a count from a separate
 * query. The two subclasses only set the name, title, list name and size.
 */
#include "UnitParticipantApp.h"

#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "export/Workbook.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>


AppliedListWindow::AppliedListWindow(TDataSC *dataModule, bool applied, QWidget *parent)
    : ListWindow(dataModule, applied ? QStringLiteral("ParticipantApp") : QStringLiteral("ParticipantNoApp"), parent),
      m_applied(applied)
{
    // The window deletes itself when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно"));
    m_period = new LookupCombo(*dataModule, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_period->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_period->setEmptyNote(QStringLiteral("Нет учебных лет"));
    Widgets::setHint(m_period, QStringLiteral("Выбор учебного года"));
    // The combo is loaded before a current entry is picked, because setCurrentWhere can only
    // choose among loaded rows.
    m_period->reload();
    // The current school year is chosen when there is one.
    m_period->setCurrentWhere(QStringLiteral("active"), 1);
    // Every new choice of year reads the list again, run through ActionGuard like the other
    // actions.
    connect(m_period, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_period);
    top->addStretch(1);
    filterArea()->addLayout(top);

    // Class is always the first column. The applied list adds a 400-wide participant column and a
    // 400-wide olympiad column, and the other list has one 500-wide name column.
    QList<GridColumn> columns = {{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 70, .alignment = Qt::AlignCenter}};
    if (applied) {
        columns << GridColumn{.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 400}
                << GridColumn{.field = QStringLiteral("nameEdu"), .title = QStringLiteral("Олимпиада"), .width = 400};
    } else {
        columns << GridColumn{.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО кандидата"), .width = 500};
    }
    setColumns(columns);
    setRowColours(RowColours());
    m_export = addExportButton(QStringLiteral("BitBtn2"), QStringLiteral("Сформировать отчет"),
                                         QStringLiteral("Формирование отчета в MS Excel"), [this] { exportClick(); });
    progressBar()->setFixedWidth(Widgets::scaled(this, 352));
    // The first read uses the year chosen above. If there are no years, canRead stops it and
    // supplies the combo's empty note.
    readData();
}

void AppliedListWindow::afterRead()
{
    // The export is offered for an empty list too (it has the header rows only).
    m_export->setEnabled(m_period->hasChoice());
}

bool AppliedListWindow::canRead(QString *note)
{
    if (m_period->hasChoice())
        return true;
    *note = m_period->emptyNote();
    return false;
}

void AppliedListWindow::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("PERIODID"), m_period->currentKeyInt());
}

int AppliedListWindow::countRecord()
{
    // The count query matches the list's flag and is bound by school and year, and its result is
    // read from the "kol" field.
    Statement count(dataModule(), m_applied ? QStringLiteral("countParticipantApp") : QStringLiteral("countParticipantNoApp"));
    count.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    count.bind(QStringLiteral("PERIODID"), m_period->currentKeyInt());
    count.open();
    return count.intValue(QStringLiteral("kol"));
}

void AppliedListWindow::exportClick()
{
    // Without a year there is nothing to bind, so the export does nothing.
    if (!m_period->hasChoice())
        return;
    const QString prefix = m_applied ? QStringLiteral(" Подавшие заявки ") : QStringLiteral(" Не подавшие заявки ");
    // The year's name is appended to the fixed heading, which ends in a "\n\r" line break.
    const QString title = (m_applied ? QStringLiteral("Подавшие заявки для участия в олимпиадах\n\rУчебный год: ")
                                     : QStringLiteral("Не подавшие заявки для участия в олимпиадах\n\rУчебный год: "))
        + m_period->currentField(QStringLiteral("name")).toString();
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = prefix;
    layout.filePrefix = prefix;
    layout.titleRows = SheetLayout::standardTitle(dataModule(), title);
    // Rows 2 and 3 of the sheet are set to a height of 40.
    layout.rowHeights = {{2, 40}, {3, 40}};
    layout.columns = {
        {.heading = QStringLiteral("Класс"), .width = 8, .field = QStringLiteral("classStudy"), .number = true},
        {.heading = QStringLiteral("ФИО кандидата"), .width = m_applied ? 50.0 : 60.0, .field = QStringLiteral("FIO")},
    };
    if (m_applied)
        layout.columns << SheetColumn{.heading = QStringLiteral("Олимпиада"), .width = 50, .field = QStringLiteral("nameEdu")};
    layout.selectRow = 5;
    // The number of records from countRecord is passed along with the layout.
    exportSheet(layout, countRecord());
}

TFormParticipantApp::TFormParticipantApp(TDataSC *dataModule, QWidget *parent)
    : AppliedListWindow(dataModule, true, parent)
{
    setObjectName(QStringLiteral("FormParticipantApp"));
    setWindowTitle(QStringLiteral("Кандидаты зарегистрированные в БД  подавшие заявки для участия в общеобразовательных мероприятиях"));
    setListName(QStringLiteral("Кандидаты, подавшие заявки"));
    Widgets::setClientSize(this, 917, 519);
}

TFormParticipantNoApp::TFormParticipantNoApp(TDataSC *dataModule, QWidget *parent)
    : AppliedListWindow(dataModule, false, parent)
{
    setObjectName(QStringLiteral("FormParticipantNoApp"));
    setWindowTitle(QStringLiteral("Кандидаты зарегистрированные в БД , но не подавших заявки для участия в общеобразовательных мероприятиях"));
    setListName(QStringLiteral("Кандидаты, не подавшие заявки"));
    Widgets::setClientSize(this, 776, 574);
}
