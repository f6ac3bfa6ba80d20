/*
 * Qt Test suite that drives the list-window pieces shared by the program's windows against a test
 * database. It covers grid and workbook row colouring, sorting, keyboard focus, column widening,
 * wrapping check boxes, lookup combos, the two-list mover, message boxes, pickers, safe file
 * names, desktop failures and name-field checks. init gives every test function a fresh TestMode
 * and data module, connected for school 12 with a sorting TestPeriods statement, and cleanup drops
 * both. Rows are written through the administrator connection in sql() and read back through the
 * program's own connection in scalar(). Tests that swap the message sink or desktop handler
 * restore them with scope guards, and modal dialogs are answered by callbacks queued with
 * answerNextModal before the call that opens them.
 */
#include "ConnectionKiller.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/UnitMainSC.h"
#include "core/AppError.h"
#include "core/OutputFiles.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"
#include "export/SheetLayout.h"
#include "export/XlsxReader.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/ListMover.h"
#include "ui/ListWindow.h"
#include "ui/LookupCombo.h"
#include "ui/NameChecks.h"
#include "ui/RowColours.h"
#include "ui/UnitEditClassStudy.h"
#include "ui/UnitSchoolMO.h"
#include "ui/Widgets.h"
#include "ui/WrappingCheckBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A list window over the school years, coloured by its own rules, as a feature window would be.
class PeriodList : public ListWindow
{
public:
    // Sets the columns and adds both buttons before calling readData, so the first read fills a
    // grid whose columns and buttons already exist.
    explicit PeriodList(TDataSC *dataModule) : ListWindow(dataModule, QStringLiteral("TestPeriods"))
    {
        // The id column is hidden but still fetched, so the action button can read the current
        // row's id through currentValue.
        setColumns({{.field = QStringLiteral("id"), .visible = false},
                    {.field = QStringLiteral("name"), .title = QStringLiteral("Учебный год"), .width = 90},
                    {.field = QStringLiteral("active"), .title = QStringLiteral("Активный"), .width = 60, .alignment = Qt::AlignCenter}});
        // The row action stores the current row's id in actedOn; the sorting and keyboard tests
        // compare it with the model's id for the row they made current.
        addRowButton(addButton(QStringLiteral("BitBtn2"), QStringLiteral("Действие"), QStringLiteral("Действие над строкой"),
                               [this] { actedOn = currentValue(QStringLiteral("id")).toInt(); }));
        // The export button runs exportList, the path gridAndWorkbookColourAlike follows into the
        // written workbook.
        addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel"),
                        [this] { exportList(); });
        readData();
    }

    // Makes the protected setRowColours callable from a test after the list has already read its
    // rows.
    void colour(const RowColours &colours) { setRowColours(colours); }
    void exportList()
    {
        SheetLayout layout;
        layout.caption = QStringLiteral("Учебные годы");
        // The prefix holds a colon and a slash on purpose: the export test expects each to become
        // an underscore in the file name.
        layout.filePrefix = QStringLiteral("Годы: 1/2 ");
        layout.titleRows = {QStringLiteral("Учебные годы")};
        // The first column is a running number with no field, so in the workbook the year lands in
        // column 2 and the active flag in column 3.
        layout.columns = {{.heading = QStringLiteral("№"), .width = 5, .running = true},
                          {.heading = QStringLiteral("Учебный год"), .width = 20, .field = QStringLiteral("name")},
                          {.heading = QStringLiteral("Активный"), .width = 10, .field = QStringLiteral("active")}};
        exportSheet(layout);
    }

    // Id taken by the last press of the action button; zero until then, and set back to zero by
    // the keyboard test between presses.
    int actedOn = 0;
};

} // namespace

// The pieces every list window shares.
class SharedPiecesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates the database once for the run; tests that change rows either put them back (the
    // periods) or reset them (the mover table).
    void initTestCase();
    void init();
    void cleanup();

    // Each _data function fills a table whose rows QTest runs one by one through the slot of the
    // same name.
    void rowColourRules_data();
    void rowColourRules();
    void gridAndWorkbookColourAlike();
    void sortMakesTheFirstRowCurrent();
    void keyboardReachesEveryButton();
    void columnsWidenOnlyWhileAllFit();
    void longCheckBoxCaptionsWrap();
    void closeButtonClosesTheSubWindow();
    void lookupPresetAndChosen();
    void emptyLookupLeavesTheListEmptyWithANote();
    void moverMovesAllOrNothing();
    void moverAsksBeforeRemoving();
    void moverSurvivesALostConnection();
    void messageKinds_data();
    void messageKinds();
    void warningBoxesHaveTheirButtons();
    void longListsGoIntoTheDetail();
    void longListsStayOnTheScreen();
    void schoolPicker();
    void classDialog();
    void safeNames_data();
    void safeNames();
    void desktopFailureSaysWhereTheFileIs();
    void nameFieldsMarkedAsTyped_data();
    void nameFieldsMarkedAsTyped();

private:
    // Runs a statement as the server's administrator; any failure stops the whole run.
    void sql(const QString &text);
    // Reads one integer through the program's own connection.
    int scalar(const QString &text);
    // Resets the mover table and builds a filled ListMover over it, owned by the given parent.
    ListMover *makeMover(QWidget *parent);

    // Holds the recorded messages, queued answers and desktop calls that the tests inspect;
    // rebuilt for every test function.
    std::unique_ptr<TestMode> m_testMode;
    // Data module under test, connected anew for every test function.
    std::unique_ptr<TDataSC> m_dm;
};

void SharedPiecesTest::initTestCase()
{
    // Runs once before the first test function, unlike init.
    TestServer::createDatabase(QStringLiteral("olimp_sharedpieces"));
}

void SharedPiecesTest::init()
{
    // The test mode is created before the data module and released after it in cleanup.
    m_testMode = std::make_unique<TestMode>();
    m_dm = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_sharedpieces")));
    // A failed QVERIFY here fails the current test function before its body runs.
    QVERIFY(m_dm->changeNET(NetInternet));
    // School 12 is the school whose mover rows the tests expect to see; mover row 5 belongs to
    // school 13.
    m_dm->schoolID = 12;
    m_dm->userID = 101;
    // A list of the school years that sorts, as the lists of the windows do.
    m_dm->catalogue().setLines(QStringLiteral("TestPeriods"),
                               {QStringLiteral("SELECT `id`, `name`, `active` FROM `tav_periods`"), QStringLiteral("ORDER BY id")});
}

void SharedPiecesTest::cleanup()
{
    // Released in reverse order of creation: the data module goes before the test mode.
    m_dm.reset();
    m_testMode.reset();
}

void SharedPiecesTest::sql(const QString &text)
{
    // Rows are prepared as the server's administrator: the program's account may not.
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_sharedpieces")));
    // qFatal ends the whole run, not one test, printing the statement and the server's error text.
    if (!query.exec(text))
        qFatal("%s: %s", qPrintable(text), qPrintable(query.lastError().text()));
}

int SharedPiecesTest::scalar(const QString &text)
{
    // Uses the program's connection, so each check sees only what the program itself can read.
    QSqlQuery query(m_dm->database());
    // A statement that returns no row counts as a failure too, since value(0) would otherwise be
    // read with no current row.
    if (!query.exec(text) || !query.next())
        qFatal("%s: %s", qPrintable(text), qPrintable(query.lastError().text()));
    return query.value(0).toInt();
}

void SharedPiecesTest::rowColourRules_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QVariant>("isActive");
    QTest::addColumn<int>("grid");   // -1: no colour
    QTest::addColumn<int>("workbook");

    // Rules: isActive = 0 silver (C3C3C3 in the workbook); status 4 green; status 7 yellow with no
    // workbook fill; status above 8 red. The last rule that applies wins.
    QTest::newRow("nothing applies") << QVariant(1) << QVariant(1) << -1 << -1;
    // Only the silver rule applies: 0xC0C0C0 in the grid, 12829635 in the workbook, which is
    // 0xC3C3C3 written in decimal.
    QTest::newRow("inactive only") << QVariant(1) << QVariant(0) << 0xC0C0C0 << 12829635;
    // Both the inactive and the status-4 rules match; the status rule was added later, so its
    // green is used in both places.
    QTest::newRow("status wins over inactive") << QVariant(4) << QVariant(0) << 0x00FF00 << 0x00FF00;
    // Status "4" as text and 4.0 as a double match the rule for 4 just as the integer does.
    QTest::newRow("number as text") << QVariant(QStringLiteral("4")) << QVariant(1) << 0x00FF00 << 0x00FF00;
    QTest::newRow("number as double") << QVariant(4.0) << QVariant(1) << 0x00FF00 << 0x00FF00;
    // The status-7 rule carries noFill: the grid shows yellow while the workbook gets no fill,
    // hence -1.
    QTest::newRow("grid only") << QVariant(7) << QVariant(1) << 0x00FFFF << -1;
    // Status 10 passes the addIf predicate v.toInt() > 8 and gets red, 0x0000FF in blue-green-red
    // order.
    QTest::newRow("test rule") << QVariant(10) << QVariant(1) << 0x0000FF << 0x0000FF;
    // A typed but null int: no status rule matches, and isActive 1 keeps the silver rule off.
    QTest::newRow("NULL status") << QVariant(QMetaType(QMetaType::Int)) << QVariant(1) << -1 << -1;
    // Both fields come back as invalid QVariants, as for a field the row does not have; no rule
    // matches.
    QTest::newRow("no such field") << QVariant() << QVariant() << -1 << -1;
}

void SharedPiecesTest::rowColourRules()
{
    QFETCH(QVariant, status);
    QFETCH(QVariant, isActive);
    QFETCH(int, grid);
    QFETCH(int, workbook);
    // inactiveRows starts with the isActive = 0 silver rule; each add returns the object, so rules
    // chain in the order the last-match-wins check follows.
    RowColours colours = RowColours::inactiveRows();
    colours.add(QStringLiteral("status"), 4, 0x00FF00)
        .add(QStringLiteral("status"), 7, 0x00FFFF, RowColours::noFill)
        .addIf(QStringLiteral("status"), [](const QVariant &v) { return v.toInt() > 8; }, 0x0000FF);
    // The callback answers every field name: status for "status", isActive for any other name.
    const RowColours::Values values = [&](const QString &field) {
        return field == QLatin1String("status") ? status : isActive;
    };
    // value_or(-1) turns "no colour" into -1; both sides are quint32, so -1 compares as 0xFFFFFFFF
    // on each side.
    QCOMPARE(colours.gridBgr(values).value_or(-1), quint32(grid));
    QCOMPARE(colours.exportBgr(values).value_or(-1), quint32(workbook));
}

void SharedPiecesTest::gridAndWorkbookColourAlike()
{
    // The list reads the TestPeriods rows as it is built.
    PeriodList list(m_dm.get());
    // Active year blue-green-red 0x80FF80 (a light green); the rest keep no colour.
    list.colour(RowColours().add(QStringLiteral("active"), 1, 0x80FF80));
    GridModel *model = list.model();
    int activeRow = -1;
    // Every row is checked: a background brush only on active rows, and on those the light green.
    for (int row = 0; row < model->rowCount(); ++row) {
        const bool active = model->fieldValue(row, QStringLiteral("active")).toInt() == 1;
        const QVariant brush = model->index(row, 1).data(Qt::BackgroundRole);
        QCOMPARE(brush.isValid(), active);
        if (active) {
            activeRow = row;
            QCOMPARE(brush.value<QBrush>().color(), QColor(0x80, 0xFF, 0x80));
        }
    }
    // At least one active year must exist, or the loop above proved nothing about colouring.
    QVERIFY(activeRow >= 0);

    // Export writes the workbook and asks the desktop to open it; the test handler records the
    // URL, and exactly one is expected.
    list.findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
    QCOMPARE(m_testMode->desktop.urls.size(), 1);
    const QString path = m_testMode->desktop.urls.first().toLocalFile();
    // The prefix came with a slash and a colon: the file stays in its folder under a safe name.
    QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Списки"));
    // The colon and the slash of "Годы: 1/2 " each become an underscore; the space is kept.
    QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("(0)Годы_ 1_2 ")), qPrintable(path));
    XlsxReader book;
    QVERIFY2(book.open(path), qPrintable(book.errorString()));
    // The export leaves cell A5 selected.
    QCOMPARE(book.selectedCell(), QStringLiteral("A5"));
    for (int row = 0; row < model->rowCount(); ++row) {
        // One title row and the heading row come first, so model row 0 is sheet row 3; column 2
        // holds the year after the running number.
        const int sheetRow = 3 + row;
        QCOMPARE(book.cell(sheetRow, 2), model->displayText(row, model->fieldColumn(QStringLiteral("name"))));
        // The fill is read back as RGB text; 0x80FF80 given in blue-green-red order reads 80FF80
        // because its blue and red bytes are equal.
        QCOMPARE(book.cellStyle(sheetRow, 3).fillRgb, row == activeRow ? QStringLiteral("80FF80") : QString());
    }
}

void SharedPiecesTest::sortMakesTheFirstRowCurrent()
{
    PeriodList list(m_dm.get());
    list.show();
    // Row 2 is made current first, so a move back to row 0 after sorting is visible.
    list.selectRow(2);
    QCOMPARE(list.currentRow(), 2);
    QHeaderView *header = list.grid()->horizontalHeader();
    const int column = list.model()->fieldColumn(QStringLiteral("name"));
    // The click lands 5 pixels into the name column's header section, 5 pixels from its top.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    // Sorting must raise no message.
    QVERIFY(m_testMode->messages.messages.isEmpty());
    // Sorting replaces the statement's last line, "ORDER BY id", with the clicked column's field.
    QCOMPARE(list.statement().lines().last(), QStringLiteral("ORDER BY name"));
    QCOMPARE(list.currentRow(), 0);
    // The action then works on the new first row, not on the row selected before sorting.
    list.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    QCOMPARE(list.actedOn, list.model()->fieldValue(0, QStringLiteral("id")).toInt());
}

// Tab leaves the grid for the buttons, Enter presses the focused button of a child window.
void SharedPiecesTest::keyboardReachesEveryButton()
{
    PeriodList list(m_dm.get());
    list.show();
    // Key events need an active window, so the test waits for activation before sending any.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    // With tab navigation off in the grid, Tab moves focus out of the grid rather than between its
    // cells.
    QVERIFY(!list.grid()->tabKeyNavigation());
    // The window title is set and the data read again; the grid's accessible name is expected to
    // follow that title.
    list.setWindowTitle(QStringLiteral("Учебные годы"));
    list.readData();
    QCOMPARE(list.grid()->accessibleName(), QStringLiteral("Учебные годы")); // more than "table"

    list.grid()->setFocus();
    QTest::keyClick(list.grid(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != list.grid());
    QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    list.selectRow(1);
    auto *action = list.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    // Focus is put on the action button itself; Return and then Enter must both press the focused
    // button.
    action->setFocus();
    QTest::keyClick(action, Qt::Key_Return);
    QCOMPARE(list.actedOn, list.model()->fieldValue(1, QStringLiteral("id")).toInt());
    // Reset between presses so the second check cannot pass on the value left by the first.
    list.actedOn = 0;
    list.selectRow(2);
    QTest::keyClick(action, Qt::Key_Enter);
    QCOMPARE(list.actedOn, list.model()->fieldValue(2, QStringLiteral("id")).toInt());
}

// Columns whose texts are longer than their width widen toward them only while every column
// still fits the grid; otherwise they keep their given widths.
void SharedPiecesTest::columnsWidenOnlyWhileAllFit()
{
    // A one-row statement whose two 30-character texts both need far more than their 100 stated
    // pixels.
    m_dm->catalogue().setLines(QStringLiteral("TestLongTexts"),
                               {QStringLiteral("SELECT 1 AS `id`, REPEAT('Ж', 30) AS `name`, REPEAT('Щ', 30) AS `note`, 1 AS `active`"),
                                QStringLiteral("ORDER BY id")});
    // Local list over that statement: three visible columns with stated widths and no hidden id.
    class LongList : public ListWindow
    {
    public:
        explicit LongList(TDataSC *dataModule) : ListWindow(dataModule, QStringLiteral("TestLongTexts"))
        {
            setColumns({{.field = QStringLiteral("name"), .title = QStringLiteral("Имя"), .width = 100},
                        {.field = QStringLiteral("note"), .title = QStringLiteral("Примечание"), .width = 100},
                        {.field = QStringLiteral("active"), .title = QStringLiteral("Активн."), .width = 60}});
            readData();
        }
    };
    LongList list(m_dm.get());
    // Model columns of the three fields, used by every width sum below.
    const QList<int> sections = {list.model()->fieldColumn(QStringLiteral("name")), list.model()->fieldColumn(QStringLiteral("note")),
                                 list.model()->fieldColumn(QStringLiteral("active"))};
    // Sum of the three column widths, compared with the grid's viewport width.
    const auto widths = [&] {
        int sum = 0;
        for (const int section : sections)
            sum += list.grid()->columnWidth(section);
        return sum;
    };
    // A column is never narrower than its title ("Активн." in bold is wider than 60 pixels).
    const auto least = [&](int index, int stated) {
        // The floor of a column: its stated width scaled for the screen, raised to the width its
        // title needs.
        return std::max(Widgets::scaled(list.grid(), stated), GridView::titleWidth(list.grid(), list.model(), sections.at(index)));
    };
    // Confirms the title really is wider than 60 pixels, so the floor rule is exercised.
    QVERIFY(least(2, 60) > 60);
    // given is the smallest total the three columns can have, each at its floor.
    const int given = least(0, 100) + least(1, 100) + least(2, 60);
    // 2000 pixels leaves room for both long texts.
    list.resize(2000, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Room enough: the long texts get their doubled widths, the short column its title's.
    QTRY_COMPARE(list.grid()->columnWidth(sections.at(0)), 2 * Widgets::scaled(list.grid(), 100));
    // The active column holds only "1", so it stays at its floor.
    QCOMPARE(list.grid()->columnWidth(sections.at(2)), least(2, 60));
    // Less room: widened only as far as all columns fit, the last one ("Активн.") stays in sight.
    list.resize(given + Widgets::scaled(list.grid(), 60) + 60, 400);
    QTRY_VERIFY(widths() <= list.grid()->viewport()->width());
    QVERIFY(list.grid()->columnWidth(sections.at(0)) >= Widgets::scaled(list.grid(), 100));
    // A horizontal scroll maximum of zero means the last column is fully in sight.
    QCOMPARE(list.grid()->horizontalScrollBar()->maximum(), 0);
    // No room at all: the widths as stated, or the titles'.
    list.resize(200, 400);
    const int stated = given;
    QTRY_COMPARE(widths(), stated);
    // Between: every column still fits.
    list.resize(given + 80, 400);
    QTRY_VERIFY(widths() <= list.grid()->viewport()->width());
    QVERIFY(widths() > stated);
}

// A long check box caption wraps to the width it is given; a click on its second line ticks it.
void SharedPiecesTest::longCheckBoxCaptionsWrap()
{
    QWidget holder;
    // The layout sizes the box from its heightForWidth, which is how the wrapped height reaches
    // the widget.
    auto *layout = new QVBoxLayout(&holder);
    auto *box = new WrappingCheckBox(&holder);
    box->setText(QStringLiteral("2026-2027 у/г. Региональный конкурс исследовательских работ и творческих проектов "
                                "дошкольников и младших школьников «Я — исследователь»"));
    layout->addWidget(box);
    // A 260-pixel window forces the long caption onto at least three lines.
    holder.resize(260, 300);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    const int oneLine = box->fontMetrics().height();
    QVERIFY(box->heightForWidth(box->width()) >= 3 * oneLine);
    // QTRY because the layout may apply the new height only after the window is shown.
    QTRY_VERIFY(box->height() >= 3 * oneLine);
    QVERIFY(box->width() <= holder.width());
    QVERIFY(!box->isChecked());
    // y at one and a half line heights is the middle of the caption's second line.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, oneLine + oneLine / 2));
    QVERIFY(box->isChecked());
}

void SharedPiecesTest::closeButtonClosesTheSubWindow()
{
    // Starts the whole program with its main window over the test database.
    ProgramSession program(TestServer::profiles(QStringLiteral("olimp_sharedpieces")));
    program.dataModule()->schoolID = 12;
    // QPointer turns null once the window is deleted, which lets the test see the close.
    QPointer<QWidget> window = program.mainWindow()->openChildWindow(QStringLiteral("TFormListPartRegion"));
    QVERIFY(window);
    QCOMPARE(program.mainWindow()->mdiArea()->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> sub = program.mainWindow()->mdiArea()->subWindowList().first();
    window->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    // QTRY waits for the deferred deletion of the sub-window; the child window goes with it.
    QTRY_VERIFY(!sub);
    QVERIFY(!window);
    QVERIFY(program.mainWindow()->mdiArea()->subWindowList().isEmpty());
}

void SharedPiecesTest::lookupPresetAndChosen()
{
    // Combo over GETperiod with id as the key and name as the shown text.
    LookupCombo years(*m_dm, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"));
    // The all-row is set before reload, so it sits at index 0 with key 0.
    years.setAllRow(QStringLiteral("Все учебные годы"));
    years.reload();
    const int periods = scalar(QStringLiteral("SELECT COUNT(*) FROM tav_periods"));
    // One item per period plus the all-row.
    QCOMPARE(years.count(), periods + 1);
    QCOMPARE(years.itemText(0), QStringLiteral("Все учебные годы"));
    QCOMPARE(years.currentKeyInt(), 0);
    // Picks the row whose active field is 1; returns true when such a row exists.
    QVERIFY(years.setCurrentWhere(QStringLiteral("active"), 1));
    QCOMPARE(years.currentKeyInt(), scalar(QStringLiteral("SELECT id FROM tav_periods WHERE active=1")));
    QCOMPARE(years.currentText(), years.currentField(QStringLiteral("name")).toString());

    // Re-reading keeps the choice; a key release and a choice both tell the window.
    const int chosenKey = years.currentKeyInt();
    // Reading again must keep the chosen key.
    years.reload();
    QCOMPARE(years.currentKeyInt(), chosenKey);
    int told = 0;
    // Counts only the signals sent from this point on.
    connect(&years, &LookupCombo::chosen, this, [&told] { ++told; });
    years.show();
    // Key_Up moves from the active year to the item above it; one key click is expected to signal
    // twice.
    QTest::keyClick(&years, Qt::Key_Up);
    QCOMPARE(told, 2); // the choice by the key and its release
    QVERIFY(years.currentKeyInt() != chosenKey);
}

void SharedPiecesTest::emptyLookupLeavesTheListEmptyWithANote()
{
    // The periods are copied into a side table before the original is emptied.
    sql(QStringLiteral("CREATE TABLE periods_saved AS SELECT * FROM tav_periods"));
    sql(QStringLiteral("DELETE FROM tav_periods"));
    // The guard puts the rows back and drops the copy on every exit, including a failed check that
    // returns early, so later tests see the periods again.
    auto restore = qScopeGuard([this] {
        sql(QStringLiteral("INSERT INTO tav_periods SELECT * FROM periods_saved"));
        sql(QStringLiteral("DROP TABLE periods_saved"));
    });

    // A list that needs a year: it reads nothing and says why.
    class YearList : public ListWindow
    {
    public:
        // Its own statement is the same GETperiod, now empty.
        explicit YearList(TDataSC *dm) : ListWindow(dm, QStringLiteral("GETperiod"))
        {
            // Parented to the window, so the window deletes the combo.
            years = new LookupCombo(*dm, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"), this);
            years->setEmptyNote(QStringLiteral("Нет учебных годов: выбрать нечего"));
            filterArea()->addWidget(years);
            years->reload();
            // readData is expected to consult canRead first and, with no year, leave the grid
            // empty and show the note.
            readData();
        }
        // True when the combo has a choice; otherwise hands back the combo's empty note and
        // refuses to read.
        bool canRead(QString *note) override
        {
            if (years->hasChoice())
                return true;
            *note = years->emptyNote();
            return false;
        }
        LookupCombo *years;
    };
    YearList list(m_dm.get());
    list.show();
    QVERIFY(!list.years->hasChoice());
    QVERIFY(!list.years->currentKey().isValid());
    // With no items, the combo shows the note as its placeholder.
    QCOMPARE(list.years->placeholderText(), QStringLiteral("Нет учебных годов: выбрать нечего"));
    QCOMPARE(list.model()->rowCount(), 0);
    QVERIFY(list.noteLabel()->isVisible());
    QCOMPARE(list.noteLabel()->text(), QStringLiteral("Нет учебных годов: выбрать нечего"));
    // The note replaces a message box: nothing is recorded.
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

ListMover *SharedPiecesTest::makeMover(QWidget *parent)
{
    // IF NOT EXISTS lets repeated calls reuse the table; the DELETE below empties it each time.
    sql(QStringLiteral("CREATE TABLE IF NOT EXISTS mover_rows (id INT PRIMARY KEY, FIO VARCHAR(50), side INT, schoolID INT)"));
    sql(QStringLiteral("GRANT SELECT, UPDATE ON mover_rows TO 'olimp'@'%'"));
    sql(QStringLiteral("DELETE FROM mover_rows"));
    // Three candidates and one participant for school 12, plus a side-0 row of school 13 that must
    // never be listed.
    sql(QStringLiteral("INSERT INTO mover_rows VALUES (1,'Алексеев',0,12),(2,'Борисов',0,12),(3,'Васильев',0,12),"
                       "(4,'Григорьев',1,12),(5,'Чужой',0,13)"));
    sql(QStringLiteral("GRANT SELECT, UPDATE ON `olimp_sharedpieces`.`mover_rows` TO 'olimp'@'%'"));
    // Left and right statements are the same; only the bound side tells them apart.
    m_dm->catalogue().setLines(QStringLiteral("TestMoverLeft"),
                               {QStringLiteral("SELECT id, FIO FROM mover_rows WHERE side=:side AND schoolID=:schoolID"),
                                QStringLiteral("order by FIO")});
    m_dm->catalogue().setLines(QStringLiteral("TestMoverRight"),
                               {QStringLiteral("SELECT id, FIO FROM mover_rows WHERE side=:side AND schoolID=:schoolID"),
                                QStringLiteral("order by FIO")});
    // One-row update that every add and remove action below runs.
    m_dm->catalogue().setLines(QStringLiteral("TestMoverSet"),
                               {QStringLiteral("UPDATE mover_rows SET side=:side WHERE id=:id")});
    // The first four texts are the messages for the lists; the first, "no candidates selected", is
    // the one checked when ">" runs with no selection.
    const ListMover::Texts texts{QStringLiteral("Нет выбранных кандидатов"), QStringLiteral("Нет кандидатов"),
                                 QStringLiteral("Нет выбранных участников"), QStringLiteral("Нет участников"),
                                 {}, {}, {}, {}};
    // Each side gives its statement, caption, grid name and columns; the hidden id stays fetched
    // so actions can read it.
    auto *mover = new ListMover(*m_dm,
                                {QStringLiteral("TestMoverLeft"), QStringLiteral("Кандидаты:"), QStringLiteral("DBGrid1"),
                                 {{.field = QStringLiteral("id"), .visible = false}, {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО кандидата"), .width = 300}}},
                                {QStringLiteral("TestMoverRight"), QStringLiteral("Участники:"), QStringLiteral("DBGrid2"),
                                 {{.field = QStringLiteral("id"), .visible = false}, {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 300}}},
                                texts, parent);
    // Before each read, :side gets 0 for the left list and 1 for the right one.
    mover->setBinder([](Statement &statement, bool rightList) { statement.bind(QStringLiteral("side"), rightList ? 1 : 0); });
    // Returns a per-row action for the given side; each row builds its own Statement, binds side
    // and id, and runs it.
    const auto setSide = [this](int side) {
        return [this, side](const GridModel &list, int row) {
            Statement set(*m_dm, QStringLiteral("TestMoverSet"));
            set.bind(QStringLiteral("side"), side);
            set.bind(QStringLiteral("id"), list.fieldValue(row, QStringLiteral("id")));
            set.exec();
        };
    };
    // ">" sets side 1, "<" sets side 0; reload then fills both lists.
    mover->setAddAction(setSide(1));
    mover->setRemoveAction(setSide(0));
    mover->reload();
    return mover;
}

void SharedPiecesTest::moverMovesAllOrNothing()
{
    QWidget window;
    ListMover *mover = makeMover(&window);
    window.show();
    // Left holds school 12's three side-0 rows; right holds row 4.
    QCOMPARE(mover->leftModel()->rowCount(), 3);
    QCOMPARE(mover->rightModel()->rowCount(), 1);
    // Header column 1 is FIO, after the hidden id at column 0.
    QCOMPARE(mover->leftModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ФИО кандидата"));

    // Nothing selected: only the message.
    mover->leftGrid()->clearSelection();
    // SpeedButton1 moves the selected rows to the right.
    mover->findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
    // With nothing selected only the information message appears and nothing moves.
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Information), QStringList{"Нет выбранных кандидатов"});

    // Two selected rows (Ctrl+click) move together.
    mover->leftGrid()->selectionModel()->select(mover->leftModel()->index(0, 1),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mover->leftGrid()->selectionModel()->select(mover->leftModel()->index(2, 1),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    mover->findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
    // Three on the right: row 4 plus the two moved.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mover_rows WHERE side=1")), 3);
    QCOMPARE(mover->leftModel()->rowCount(), 1);
    QCOMPARE(mover->rightModel()->rowCount(), 3);

    // A failure on the second row of "<<" leaves every row where it was; both lists re-read.
    int calls = 0;
    // Replacement remove action: updates each row, then throws on the second row.
    mover->setRemoveAction([&](const GridModel &list, int row) {
        Statement set(*m_dm, QStringLiteral("TestMoverSet"));
        set.bind(QStringLiteral("side"), 0);
        set.bind(QStringLiteral("id"), list.fieldValue(row, QStringLiteral("id")));
        set.exec();
        if (++calls == 2)
            throw AppError(QStringLiteral("Сбой посреди переноса"));
    });
    // SpeedButton3 removes all three right rows.
    mover->findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
    QCOMPARE(m_testMode->messages.texts(MessageSink::Kind::Error), QStringList{"Сбой посреди переноса"});
    // Still three: the first row's update is expected to be undone together with the failed one.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mover_rows WHERE side=1")), 3);
    QCOMPARE(mover->rightModel()->rowCount(), 3);
    // The button stays usable after a failure.
    QVERIFY(mover->findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->isEnabled());

    // ">>" with a bulk statement, then the left list is empty and its buttons are off.
    mover->setAddAllAction([this](const GridModel &list, const QList<int> &rows) {
        for (const int row : rows) {
            Statement set(*m_dm, QStringLiteral("TestMoverSet"));
            set.bind(QStringLiteral("side"), 1);
            set.bind(QStringLiteral("id"), list.fieldValue(row, QStringLiteral("id")));
            set.exec();
        }
    });
    // ">>" moves the single row left on the left side.
    mover->findChild<QPushButton *>(QStringLiteral("SpeedButton2"))->click();
    QCOMPARE(mover->leftModel()->rowCount(), 0);
    QVERIFY(!mover->findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->isEnabled());
    QVERIFY(!mover->findChild<QPushButton *>(QStringLiteral("SpeedButton2"))->isEnabled());
    // Row 5 was never listed, so its side stays 0.
    QCOMPARE(scalar(QStringLiteral("SELECT side FROM mover_rows WHERE id=5")), 0); // another school's row
}

void SharedPiecesTest::moverAsksBeforeRemoving()
{
    QWidget window;
    ListMover *mover = makeMover(&window);
    QList<int> asked;
    // The confirmation receives the rows about to go; its answer decides whether they move.
    mover->setRemoveConfirmation([&](const GridModel &, const QList<int> &rows) {
        asked = rows;
        return Messages::warningYesCancel(QStringLiteral("Удалить?"));
    });
    // One queued "no" answers the warning.
    m_testMode->messages.answers = {false};
    mover->removeAll();
    // The only right row, Григорьев, is row index 0.
    QCOMPARE(asked, QList<int>{0});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mover_rows WHERE side=1")), 1);
    m_testMode->messages.answers = {true};
    mover->removeAll();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mover_rows WHERE side=1")), 0);
    // After the "yes", all four school-12 rows are on the left.
    QCOMPARE(mover->leftModel()->rowCount(), 4);
}

void SharedPiecesTest::moverSurvivesALostConnection()
{
    QWidget window;
    ListMover *mover = makeMover(&window);
    // The connection dies on the second update of ">>": nothing moves.
    {
        // The killer lives only inside this block.
        ConnectionKiller killer(*m_dm);
        // The connection breaks at the second run of TestMoverSet; with three left rows, the first
        // update has already run by then.
        killer.killAt(QStringLiteral("TestMoverSet"), 2);
        // The failure leaves addAll as an AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, mover->addAll());
        QVERIFY(killer.fired());
    }
    // The lists are read again after the failure, which connects anew by itself (no network
    // choice): they show what the server holds, and nothing moved.
    QVERIFY(m_dm->isConnected());
    // Still only row 4 on the right: the first row's update did not stay.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mover_rows WHERE side=1")), 1);
    QCOMPARE(mover->leftModel()->rowCount(), 3);
    // An explicit reload shows the same three rows.
    mover->reload();
    QCOMPARE(mover->leftModel()->rowCount(), 3);
}

void SharedPiecesTest::messageKinds_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kind");
    QTest::newRow("information") << 0 << int(MessageSink::Kind::Information);
    QTest::newRow("warning") << 1 << int(MessageSink::Kind::Warning);
    QTest::newRow("error") << 2 << int(MessageSink::Kind::Error);
    QTest::newRow("question yes/no") << 3 << int(MessageSink::Kind::Question);
    QTest::newRow("warning yes/cancel") << 4 << int(MessageSink::Kind::WarningYesCancel);
    QTest::newRow("warning yes/no") << 5 << int(MessageSink::Kind::WarningYesNo);
}

void SharedPiecesTest::messageKinds()
{
    QFETCH(int, which);
    QFETCH(int, kind);
    // The "\n\r" break must reach the sink unchanged.
    const QString text = QStringLiteral("Текст\n\rвторая строка");
    // A single queued "no" for the question kinds; plain messages leave it unused.
    m_testMode->messages.answers = {false};
    // Starts true so the three kinds that return nothing keep it.
    bool answer = true;
    switch (which) {
    case 0: Messages::information(text); break;
    case 1: Messages::warning(text); break;
    case 2: Messages::error(text); break;
    case 3: answer = Messages::question(text); break;
    case 4: answer = Messages::warningYesCancel(text); break;
    case 5: answer = Messages::warningYesNo(text); break;
    }
    QCOMPARE(m_testMode->messages.messages.size(), 1);
    QCOMPARE(int(m_testMode->messages.messages.first().kind), kind);
    QCOMPARE(m_testMode->messages.messages.first().text, text);
    QCOMPARE(answer, which < 3); // questions take the queued "no"
}

void SharedPiecesTest::warningBoxesHaveTheirButtons()
{
    // The real boxes, answered by a click.
    Messages::setSink(nullptr);
    // The guard puts the recording sink back on every exit.
    auto back = qScopeGuard([this] { Messages::setSink(&m_testMode->messages); });
    // Each case: the call, the buttons and the icon its box must have.
    struct Case { std::function<bool()> ask; QMessageBox::StandardButtons buttons; QMessageBox::Icon icon; };
    const QList<Case> cases = {
        {[] { return Messages::warningYesCancel(QStringLiteral("Удалить?")); }, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Warning},
        {[] { return Messages::warningYesNo(QStringLiteral("Продолжить?")); }, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning},
        {[] { return Messages::question(QStringLiteral("Сохранить?")); }, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question},
    };
    for (const Case &c : cases) {
        QMessageBox::StandardButtons seen;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The callback runs when the next modal opens: it records the buttons and icon, then
        // clicks Yes.
        answerNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seen = box->standardButtons();
            icon = box->icon();
            box->button(QMessageBox::Yes)->click();
        });
        // Yes makes every kind return true.
        QVERIFY(c.ask());
        QCOMPARE(seen, c.buttons);
        QCOMPARE(icon, c.icon);
    }
}

namespace {
// 30 rows of a report, each with a long name: a box of one line each is taller than any screen.
QStringList longRows()
{
    QStringList rows;
    // Rows numbered 2 to 31: thirty rows.
    for (int row = 2; row <= 31; ++row)
        rows << QStringLiteral("строка %1: ").arg(row) + QStringLiteral("Константинопольская-Архангельская ").repeated(6).trimmed();
    return rows;
}
}

void SharedPiecesTest::longListsGoIntoTheDetail()
{
    // A reference, so clear() and the checks act on the test mode's own record.
    RecordingMessages &recorded = m_testMode->messages;
    recorded.clear();
    // Through the seam: the text and its detail are kept apart; old calls record as before.
    Messages::error(QStringLiteral("Ошибка импорта"), QStringLiteral("строка 2\n\rстрока 3"));
    // An empty detail is recorded the same as none.
    Messages::information(QStringLiteral("Без подробностей"), QString());
    Messages::information(QStringLiteral("Как раньше"));
    QCOMPARE(recorded.messages.size(), 3);
    QCOMPARE(recorded.messages.at(0).text, QStringLiteral("Ошибка импорта"));
    QCOMPARE(recorded.messages.at(0).detail, QStringLiteral("строка 2\n\rстрока 3"));
    QCOMPARE(int(recorded.messages.at(0).kind), int(MessageSink::Kind::Error));
    QVERIFY(recorded.messages.at(1).detail.isEmpty());
    QVERIFY(recorded.messages.at(2).detail.isEmpty());

    // A short list stays in the text; a long one goes whole into the detail, counted in the text.
    recorded.clear();
    const QStringList few = {QStringLiteral("Иванов"), QStringLiteral("Петров")};
    // Two names stay in the text, each after a "\n\r".
    Messages::showList(MessageSink::Kind::Warning, QStringLiteral("Не найдены участники:"), few);
    QCOMPARE(recorded.lastText(), QStringLiteral("Не найдены участники:\n\rИванов\n\rПетров"));
    QVERIFY(recorded.lastDetail().isEmpty());
    const QStringList rows = longRows();
    // Thirty rows go into the detail whole; the text keeps the heading and mentions the count 30.
    Messages::showList(MessageSink::Kind::Warning, QStringLiteral("Не найдены участники:"), rows);
    QVERIFY2(recorded.lastText().startsWith(QStringLiteral("Не найдены участники:")), qPrintable(recorded.lastText()));
    QVERIFY2(recorded.lastText().contains(QStringLiteral("30")), qPrintable(recorded.lastText()));
    QCOMPARE(recorded.lastDetail(), rows.join(QStringLiteral("\n\r")));
    recorded.answers = {false};
    // A question given as a list returns the queued answer.
    QVERIFY(!Messages::showList(MessageSink::Kind::Question, QStringLiteral("Удалить?"), rows));
}

void SharedPiecesTest::longListsStayOnTheScreen()
{
    // The real boxes: a list given as a detail, and a tall text given whole, both open inside
    // the screen's available area with the list in a scrolling area and the buttons reachable.
    Messages::setSink(nullptr);
    auto back = qScopeGuard([this] { Messages::setSink(&m_testMode->messages); });
    // The thirty rows as one text, used both as a detail and inside a whole text.
    const QString list = longRows().join(QStringLiteral("\n\r"));
    struct Case
    {
        std::function<bool()> show;
        QString text;
        bool answer;
        // Equality compares texts only; cases.indexOf(c) needs it to number the screenshots, and
        // the three texts differ.
        bool operator==(const Case &other) const { return text == other.text; }
    };
    const QList<Case> cases = {
        {[&] { Messages::error(QStringLiteral("Результаты не загружены:"), list); return false; },
         QStringLiteral("Результаты не загружены:"), false},
        {[&] { Messages::information(QStringLiteral("Загружено результатов: 3.\n\r") + list); return false; },
         QStringLiteral("Загружено результатов: 3."), false},
        {[&] { return Messages::show(MessageSink::Kind::WarningYesNo, QStringLiteral("Удалить их?"), list); },
         QStringLiteral("Удалить их?"), true},
    };
    for (const Case &c : cases) {
        QRect frame;
        QRect available;
        QString text;
        QString detail;
        bool scrolls = false;
        answerNextModal([&](QWidget *modal) {
            frame = modal->frameGeometry();
            available = modal->screen()->availableGeometry();
            // Saves a picture of each box under its case number.
            modal->grab().save(shotPath(QStringLiteral("long-list-%1").arg(cases.indexOf(c))));
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("MessageText")))
                text = label->text();
            if (auto *area = modal->findChild<QPlainTextEdit *>(QStringLiteral("MessageDetail"))) {
                detail = area->toPlainText();
                // The detail scrolls when its vertical scroll maximum is above zero: the list is
                // taller than its area.
                scrolls = area->verticalScrollBar()->maximum() > 0;
            }
            const QList<QPushButton *> buttons = modal->findChildren<QPushButton *>();
            QVERIFY(!buttons.isEmpty());
            // The centre of every button must lie inside the screen's available area.
            for (QPushButton *button : buttons)
                QVERIFY(available.contains(button->mapToGlobal(button->rect().center())));
            QPushButton *yes = nullptr;
            for (QPushButton *button : buttons)
                if (button->text() == QStringLiteral("Да"))
                    yes = button;
            (yes ? yes : buttons.first())->click();
        });
        QCOMPARE(c.show(), c.answer);
        // The whole frame must fit the available area; the failure message gives both sizes.
        QVERIFY2(frame.height() <= available.height() && frame.width() <= available.width(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(frame.width()).arg(frame.height())
                                .arg(available.width()).arg(available.height())));
        QCOMPARE(text, c.text);
        // The detail is compared with displayText of the list, the form the box is expected to
        // show.
        QCOMPARE(detail, Messages::displayText(list));
        QVERIFY(scrolls);
    }
}

void SharedPiecesTest::schoolPicker()
{
    const QStringList schools = {QStringLiteral("МБОУ «СОШ № 1»"), QStringLiteral("МБОУ «Ильинская СОШ»")};
    // Picks row 1 and presses BitBtn1; choose returns that school's text.
    answerNextModal([](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        list->setCurrentRow(1);
        modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    QCOMPARE(TFormSchoolMO::choose(nullptr, schools), std::optional<QString>(schools.at(1)));

    // BitBtn1 with no row selected gives no result.
    answerNextModal([](QWidget *modal) { modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click(); });
    QCOMPARE(TFormSchoolMO::choose(nullptr, schools), std::nullopt); // nothing selected

    // A selection followed by BitBtn2 still gives no result.
    answerNextModal([](QWidget *modal) {
        modal->findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(0);
        modal->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    });
    QCOMPARE(TFormSchoolMO::choose(nullptr, schools), std::nullopt); // "Отмена"

    // Built directly to check its title and size.
    TFormSchoolMO picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("Список ОО (школ) Вашего муниципального образования для выбора места работы"));
    // At least 1126 pixels wide, or 90 percent of the available screen width when that is smaller.
    QVERIFY(picker.width() >= 1126 || picker.width() >= picker.screen()->availableGeometry().width() * 0.9);
}

void SharedPiecesTest::classDialog()
{
    QString title;
    QString caption;
    int preset = 0;
    // Records the title, caption and preset, then picks class 10 and applies.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFormEditClassStudy *>(modal);
        title = dialog->windowTitle();
        caption = dialog->radioGroup()->title();
        preset = dialog->chosenClass();
        // The button id equals the class number.
        dialog->classButtons()->button(10)->click();
        dialog->applyButton()->click();
    });
    // Title, caption and participant text, with class 9 preset.
    QCOMPARE(TFormEditClassStudy::choose(nullptr, {QStringLiteral("Изменить класс участия"), QStringLiteral("Класс участия"),
                                                   QStringLiteral("Иванов Иван (Математика, школьный этап)")}, 9),
             std::optional<int>(10));
    QCOMPARE(title, QStringLiteral("Изменить класс участия"));
    QCOMPARE(caption, QStringLiteral("Класс участия"));
    QCOMPARE(preset, 9);

    // The second call passes an empty title and caption and presses BitBtn2.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFormEditClassStudy *>(modal);
        title = dialog->windowTitle();
        preset = dialog->chosenClass();
        modal->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    });
    // With an empty title the dialog shows "Установить класс обучения"; preset 0 leaves no class
    // chosen.
    QCOMPARE(TFormEditClassStudy::choose(nullptr, {{}, {}, QStringLiteral("Петров Пётр")}, 0), std::nullopt);
    QCOMPARE(title, QStringLiteral("Установить класс обучения"));
    QCOMPARE(preset, 0); // no class preset
}

void SharedPiecesTest::safeNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << QStringLiteral("Математика") << QStringLiteral("Математика");
    // The slash, colon and backslash each become an underscore; the space stays.
    QTest::newRow("slashes and colon") << QStringLiteral("ОБЖ/Физкультура: 5\\6") << QStringLiteral("ОБЖ_Физкультура_ 5_6");
    // The quotes and each of * ? < > | become underscores; the space stays.
    QTest::newRow("quotes and stars") << QStringLiteral("\"Кевран\" *?<>|") << QStringLiteral("_Кевран_ _____");
    // Blanks and dots at both ends are removed.
    QTest::newRow("dots and blanks at the ends") << QStringLiteral("  ..скрытый.  ") << QStringLiteral("скрытый");
    // Tab and newline become underscores.
    QTest::newRow("control character") << QStringLiteral("a\tb\nc") << QStringLiteral("a_b_c");
    // When nothing is left, the name is a single underscore.
    QTest::newRow("nothing left") << QStringLiteral(" .. ") << QStringLiteral("_");
    // A character outside the basic plane survives whole.
    QTest::newRow("emoji kept whole") << QStringLiteral("Олимпиада 🏆") << QStringLiteral("Олимпиада 🏆");
}

void SharedPiecesTest::safeNames()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    QCOMPARE(OutputFiles::safeFileName(text), safe);
    // Cut to the byte limit, never inside a character.
    const QString cut = OutputFiles::safeFileName(QStringLiteral("x") + QStringLiteral("🏆").repeated(100), 40);
    QVERIFY(cut.toUtf8().size() <= 40);
    // A last unit that is no high surrogate means no pair was split.
    QVERIFY(!cut.back().isHighSurrogate());
    // safeFolder keeps the slash as a folder separator but still replaces the colon.
    QCOMPARE(SheetExporter::safeFolder(QStringLiteral("Дипломы/Физика: 9 класс")), QStringLiteral("Дипломы/Физика_ 9 класс"));
}

void SharedPiecesTest::desktopFailureSaysWhereTheFileIs()
{
    // A handler that fails both to open and to start anything.
    class NoPrograms : public DesktopHandler
    {
    public:
        bool openUrl(const QUrl &) override { return false; }
        bool startProgram(const QString &, const QStringList &) override { return false; }
    } none;
    // The failing handler is installed; the guard restores the test handler on every exit.
    Desktop::setHandler(&none);
    auto back = qScopeGuard([this] { Desktop::setHandler(&m_testMode->desktop); });
    const QString path = m_testMode->baseDir.filePath(QStringLiteral("Списки/(0)Список.xlsx"));
    QVERIFY(!Desktop::openDocument(path));
    QVERIFY(!Desktop::openUrl(QUrl(QStringLiteral("https://kevran.example/help.html"))));
    const QStringList warnings = m_testMode->messages.texts(MessageSink::Kind::Warning);
    QCOMPARE(warnings.size(), 2);
    // The first warning ends with the path in native separators, so the user can find the file.
    QVERIFY2(warnings.at(0).endsWith(QDir::toNativeSeparators(path)), qPrintable(warnings.at(0)));
    // The second warning ends with the URL.
    QVERIFY(warnings.at(1).endsWith(QStringLiteral("https://kevran.example/help.html")));
}

void SharedPiecesTest::nameFieldsMarkedAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("Cyrillic") << QStringLiteral("Иванов-Петров") << false << true;
    QTest::newRow("Latin last") << QStringLiteral("ИвановD") << true << false;
    QTest::newRow("Latin earlier: the last character decides") << QStringLiteral("Ivanов") << false << true;
    QTest::newRow("digit and blank") << QStringLiteral("Анна 2") << false << true;
    QTest::newRow("empty") << QString() << false << false;
}

void SharedPiecesTest::nameFieldsMarkedAsTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, red);
    QFETCH(bool, acceptable);
    QLineEdit field;
    // Starts opposite to the expected verdict, so a callback that never runs fails the check.
    bool verdict = !acceptable;
    NameChecks::watch(&field, [&verdict](bool ok) { verdict = ok; });
    // Setting "x" first makes the next setText a change for every row, the empty one included,
    // since Qt emits textChanged only on a change.
    field.setText(QStringLiteral("x"));
    field.setText(text);
    QCOMPARE(verdict, acceptable);
    // A red field has a red background and white text; any other has white and black.
    QCOMPARE(field.palette().color(QPalette::Base), red ? QColor(Qt::red) : QColor(Qt::white));
    QCOMPARE(field.palette().color(QPalette::Text), red ? QColor(Qt::white) : QColor(Qt::black));
    // checkCyr reports any Latin letter anywhere, while the colour goes by the last character:
    // "Ivanов" passes as a name yet has Latin letters.
    QCOMPARE(NameChecks::checkCyr(text), text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
}

// QTEST_MAIN creates the QApplication; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(SharedPiecesTest)
#include "tst_sharedpieces.moc"
