/*
 * Shows the journal of documents issued to the school's pupils for the event and school year
 * chosen in two lookup drop-downs, and exports it as a workbook. ListWindow runs the statement
 * GETjournal, and bindFilters supplies its EDUID and PERIODID from the two combos. A choice in
 * either combo rereads the list through ActionGuard. The export builds a SheetLayout from the
 * combos' current texts and hands it to the inherited exportSheet.
 */
#include "UnitCreateDiplomJournal.h"

#include "core/ParticipantStatus.h"
#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"

#include "ui/LookupCombo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TFormCreateDiplomJournal::TFormCreateDiplomJournal(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETjournal"), parent)
{
    setObjectName(QStringLiteral("FormCreateDiplomJournal"));
    setWindowTitle(QStringLiteral("Электронный журнал выдачи дипломов (сертификатов) участникам регионального этапа олимпиад"));
    setListName(QStringLiteral("Журнал выдачи дипломов"));
    Widgets::setClientSize(this, 1000, 420);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно электронного журнала"));

    // Rows of EDUdiplom keyed by id and shown by nameEdu; bindFilters reads the chosen key back as
    // an int.
    m_events = new LookupCombo(*dataModule, QStringLiteral("EDUdiplom"), QStringLiteral("id"), QStringLiteral("nameEdu"), this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор общеобразовательного мероприятия"));
    m_periods = new LookupCombo(*dataModule, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_periods->setObjectName(QStringLiteral("DBLookupComboBox2"));
    Widgets::setHint(m_periods, QStringLiteral("Выбор учебного года"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие:"), this));
    top->addWidget(m_events, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_periods);
    filterArea()->addLayout(top);

    m_export = addButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel"),
                         [this] { BitBtn4Click(); });
    addRowButton(m_export);

    // statusparticipantID is hidden but must stay among the columns, because the row colours below
    // test its value.
    setColumns({
        {.field = QStringLiteral("nameStatus"), .title = QStringLiteral("Статус")},
        {.field = QStringLiteral("fio"), .title = QStringLiteral("ФИО участника"), .width = 300},
        {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("fullname"), .title = QStringLiteral("Образовательная организация"), .width = 300},
        {.field = QStringLiteral("numberDiplom"), .title = QStringLiteral("№ диплома (сертификата)"), .width = 250},
        {.field = QStringLiteral("statusparticipantID"), .visible = false},
    });
    // Rows are coloured by status, not by isActive; the workbook has no fills.
    setRowColours(RowColours()
                      .add(QStringLiteral("statusparticipantID"), int(ParticipantStatus::RegionalWinner), winnerBgr,
                           RowColours::noFill)
                      .add(QStringLiteral("statusparticipantID"), int(ParticipantStatus::RegionalPrizeWinner), prizeWinnerBgr,
                           RowColours::noFill));

    // Both combos are filled before the current year is looked up in them, and the chosen signals
    // are connected only afterwards; the first list then comes from the direct readData call at
    // the end.
    m_events->reload();
    m_periods->reload();
    // The current school year; without one the drop-down stays empty.
    if (!m_periods->setCurrentWhere(QStringLiteral("active"), 1))
        m_periods->setCurrentIndex(-1);
    connect(m_events, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    connect(m_periods, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    readData();
}

void TFormCreateDiplomJournal::bindFilters(Statement &statement)
{
    // A combo without a choice binds 0, e.g. an empty event drop-down gives EDUID = 0; what rows 0
    // matches is decided by GETjournal.
    statement.bind(QStringLiteral("EDUID"), m_events->hasChoice() ? m_events->currentKeyInt() : 0);
    statement.bind(QStringLiteral("PERIODID"), m_periods->hasChoice() ? m_periods->currentKeyInt() : 0);
}

void TFormCreateDiplomJournal::BitBtn4Click()
{
    // The event text goes into both the file prefix and the third title row; with no event chosen
    // the prefix reads "Журнал_()_".
    const QString event = m_events->currentText();
    SheetLayout layout;
    layout.folder = QStringLiteral("Журнал");
    layout.caption = QStringLiteral("Журнал выдачи дипломов");
    layout.filePrefix = QStringLiteral("Журнал_(") + event + QStringLiteral(")_");
    // Four title rows, and no heading groups, give one heading row: headings land on row 5 and
    // data starts on row 6.
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\""),
                        event + QStringLiteral(". Журнал выдачи дипломов (сертификатов)"),
                        QStringLiteral("Учебный год: ") + m_periods->currentText()};
    // The running "№ п/п" column takes no value, so each row's five values fill columns 2 to 6 in
    // field order; the class is marked number, so a class such as "9" becomes a number cell.
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
        {.heading = QStringLiteral("Статус участника"), .width = 30, .field = QStringLiteral("nameStatus")},
        {.heading = QStringLiteral("ФИО участника"), .width = 35, .field = QStringLiteral("fio")},
        {.heading = QStringLiteral("Класс"), .width = 5, .field = QStringLiteral("classStudy"), .alignment = HAlign::Centre,
         .number = true},
        {.heading = QStringLiteral("Образовательная организация"), .width = 40, .field = QStringLiteral("fullname"),
         .fontSize = 8},
        {.heading = QStringLiteral("№ Диплома (сертификата)"), .width = 15, .field = QStringLiteral("numberDiplom")},
    };
    // With four title rows, row 5 is the heading row, so the workbook opens at A5.
    layout.selectRow = 5;
    exportSheet(layout);
}
