/*
 * Opens the municipal-stage application windows offscreen over a freshly created database and
 * drives them through their buttons, grids and dialogs, checking stored rows, recorded messages,
 * opened files and workbooks read back. initTestCase adds event 950 with passing score 33.5 and
 * three pupils of school 12. Before each test, init gives a fresh TestMode, clears any statement
 * hook and re-creates the three pupils' level-1 applications, with results 50, 30 and 45. Tests
 * that change the passing score or maintainer 5 write them back at the end. setStatementHook lets
 * a test throw from inside a named statement to check rollback.
 */
#include "NumberInputs.h"
#include "TestMode.h"
#include "TestWidgets.h"
#include "TestServer.h"
#include "applications/UnitAppCreateEditReg.h"
#include "applications/UnitAppCreateFederal.h"
#include "applications/UnitAppExport.h"
#include "applications/UnitMaintainer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "export/XlsxReader.h"
#include "ui/GridModel.h"
#include "ui/ListMover.h"
#include "ui/LookupCombo.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using Kind = MessageSink::Kind;

// The municipal-stage application windows offscreen over the real server, driven through their
// controls; each is also saved as a picture (shotPath) for a look.
class ApplicationWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void windowsShowDemoRows();
    void maintainerAddedThroughDialog();
    void maintainerMissingFieldKeepsDialogOpen();
    void maintainerDeleteRefusedWhileAssigned();
    void maintainerExportReadBack();
    void moverRollsBackAndAsksBeforeRemovingAll();
    void passingScoreBadInputChangesNothing();
    void passingScoreTyped_data();
    void passingScoreTyped();
    void groupEditWritesEverySelectedRow();
    void exportWritesPageAndWorkbook();
    void largeWorkbookAsksFirst();

private:
    void sql(const QString &text);
    QString scalar(const QString &text);
    void grab(QWidget *window, const QString &name);
    static void selectRows(QTableView *grid, const QList<int> &rows);

    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<TDataSC> m_dataModule;
};

// The program locale is switched on first, so number fields read and print as the program does,
// with a comma before the fraction ("40,0" below).
void ApplicationWindowsTest::initTestCase()
{
    NumberInputs::useProgramLocale();
    TestServer::createDatabase(QStringLiteral("olimp_appwindows"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_appwindows")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,passingScore,ElementarySchool,isActive) VALUES "
                       "(950,'Тестовая олимпиада',33.5,0,1)"));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID,areaID) VALUES "
                       "(990101,4,'Альфа','Анна','Ивановна','a@t.ru',12,4),(990102,4,'Бета','Борис','Ильич','b@t.ru',12,4),"
                       "(990103,4,'Гамма','Галина','Петровна','g@t.ru',12,4)"));
}

// Deleting every application of the three pupils, at any level, removes whatever an earlier test
// moved to level 2 or edited. Re-inserting three level-1 rows, all with maintainer 146, gives each
// test the same start.
void ApplicationWindowsTest::init()
{
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
    // An empty hook removes any thrower left behind by a test that failed before clearing it.
    m_dataModule->setStatementHook({});
    sql(QStringLiteral("DELETE FROM tav_application WHERE userID BETWEEN 990101 AND 990103"));
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,koordID,maintainerID,"
                       "statusparticipantID,result,classStudy) VALUES "
                       "(990101,950,1,6,4,101,146,2,50,9),(990102,950,1,6,4,101,146,2,30,9),(990103,950,1,6,4,101,146,2,45,9)"));
}

// A refused statement fails the running test.
void ApplicationWindowsTest::sql(const QString &text)
{
    QVERIFY(TestServer::exec(QStringLiteral("olimp_appwindows"), text));
}

// The test compares the value as text: count(*) comes back as, for example, "0", and passingScore
// as "33.5".
QString ApplicationWindowsTest::scalar(const QString &text)
{
    return TestServer::scalar(QStringLiteral("olimp_appwindows"), text);
}

// Saves a picture of the window under the name passed in, through shotPath.
void ApplicationWindowsTest::grab(QWidget *window, const QString &name)
{
    window->grab().save(shotPath(name));
}

// Clears the selection, then selects each listed row whole through its first-column index. No
// click is sent, so the current index is not moved.
void ApplicationWindowsTest::selectRows(QTableView *grid, const QList<int> &rows)
{
    grid->clearSelection();
    for (const int row : rows)
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Checks that each window fills from the demo data and saves a picture of it. Keys 3 and 8 pick
// demo events; for key 3, chooseEvent must fill at least one side of the mover and put 50 in the
// passing score field.
void ApplicationWindowsTest::windowsShowDemoRows()
{
    TFormMaintainer maintainers(m_dataModule.get());
    maintainers.show();
    QVERIFY(maintainers.model()->rowCount() >= 5); // the area's persons of the demo
    QCOMPARE(maintainers.windowTitle(), QStringLiteral("Формирование списка сопровождающих"));
    QVERIFY(child<QPushButton>(&maintainers, "BitBtn4")->isEnabled());
    grab(&maintainers, QStringLiteral("maintainer"));

    TFormAppCreateFederal federal(m_dataModule.get());
    federal.show();
    QVERIFY(federal.events()->count() > 5);
    QVERIFY(federal.events()->setCurrentKey(3));
    federal.chooseEvent();
    QVERIFY(federal.mover()->leftModel()->rowCount() + federal.mover()->rightModel()->rowCount() > 0);
    QCOMPARE(federal.passingScore()->text(), QStringLiteral("50"));
    grab(&federal, QStringLiteral("appcreatefederal"));

    TFormAppCreateEditReg edit(m_dataModule.get());
    edit.show();
    QVERIFY(edit.events()->setCurrentKey(8));
    edit.readData();
    // Applications made without a person or a venue are listed too (empty cells).
    QVERIFY(edit.model()->rowCount() > 0);
    grab(&edit, QStringLiteral("appcreateeditreg"));

    TFormAppExport exporter(m_dataModule.get());
    exporter.show();
    // The exporter's first combo entry is the "all events" choice, ahead of the events themselves.
    QCOMPARE(exporter.events()->itemText(0), QStringLiteral("В отчете отобразить ВСЕ общеобразовательные мероприятия"));
    QVERIFY(exporter.events()->count() > 20);
    grab(&exporter, QStringLiteral("appexport"));
}

// The dialog is filled and accepted inside the callback, and BitBtn5Click adds one row. Traced: "
// аякс" is trimmed and its first letter raised, giving "Аякс". The place of work with markup and
// an ampersand is stored and shown unchanged, and the new maintainer is listed as active.
void ApplicationWindowsTest::maintainerAddedThroughDialog()
{
    TFormMaintainer window(m_dataModule.get());
    window.show();
    const int before = window.model()->rowCount();
    answerNextModal([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("Editsurname"))->setText(QStringLiteral("  аякс"));
        modal->findChild<QLineEdit *>(QStringLiteral("EditName"))->setText(QStringLiteral("Пётр"));
        modal->findChild<QLineEdit *>(QStringLiteral("Editpatronymic"))->setText(QStringLiteral("Ильич"));
        modal->findChild<QLineEdit *>(QStringLiteral("EditplaceOfwork"))->setText(QStringLiteral("<b>Школа & Ко</b>"));
        modal->findChild<QLineEdit *>(QStringLiteral("Editpost"))->setText(QStringLiteral("учитель"));
        modal->findChild<QLineEdit *>(QStringLiteral("EditPhone"))->setText(QStringLiteral("8-900"));
        modal->grab().save(shotPath(QStringLiteral("maintaineredit")));
        static_cast<QDialog *>(modal)->accept();
    });
    window.BitBtn5Click();
    QCOMPARE(window.model()->rowCount(), before + 1);
    QCOMPARE(window.currentValue(QStringLiteral("surname")).toString(), QStringLiteral("Аякс"));
    QCOMPARE(window.currentValue(QStringLiteral("isActiveCRT")).toString(), QStringLiteral("Да"));
    QCOMPARE(window.currentValue(QStringLiteral("educationalOrg")).toString(), QStringLiteral("<b>Школа & Ко</b>"));
}

// The dialog is built directly over a MunicipalApplications and accepted repeatedly. Each refused
// accept records one error and leaves the dialog visible. The checks come in this order: a blank
// post, arrival a day after departure, then a 33-letter surname against the column's 32. Only the
// final, valid form is accepted.
void ApplicationWindowsTest::maintainerMissingFieldKeepsDialogOpen()
{
    MunicipalApplications applications(*m_dataModule);
    TFormMaintainerEdit dialog(applications, QStringLiteral("Добавление в БД сопровождающего"));
    dialog.show();
    for (auto *edit : dialog.findChildren<QLineEdit *>())
        edit->setText(QStringLiteral("x"));
    child<QLineEdit>(&dialog, "Editpost")->setText(QStringLiteral("  "));
    dialog.accept();
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не введена должность")});
    QVERIFY(dialog.isVisible());
    child<QLineEdit>(&dialog, "Editpost")->setText(QStringLiteral("учитель"));
    child<QDateEdit>(&dialog, "DateIn")->setDate(QDate(2026, 11, 5));
    child<QDateEdit>(&dialog, "DateOut")->setDate(QDate(2026, 11, 4));
    dialog.accept();
    QVERIFY(m_testMode->messages.lastText().startsWith(QStringLiteral("Дата заезда позже даты выезда")));
    QVERIFY(dialog.isVisible());
    child<QDateEdit>(&dialog, "DateOut")->setDate(QDate(2026, 11, 5));
    // A surname longer than the 32 letters its column holds: named, and the dialog stays.
    child<QLineEdit>(&dialog, "Editsurname")->setText(QString(33, QChar(u'Ж')));
    dialog.accept();
    QVERIFY2(m_testMode->messages.lastText().startsWith(QStringLiteral("Поле «")), qPrintable(m_testMode->messages.lastText()));
    QVERIFY2(m_testMode->messages.lastText().contains(QStringLiteral("» длиннее 32 знаков (введено 33)")),
             qPrintable(m_testMode->messages.lastText()));
    QVERIFY(dialog.isVisible());
    child<QLineEdit>(&dialog, "Editsurname")->setText(QStringLiteral("Иванов"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Maintainer 4 is still assigned, so BitBtn6 refuses with an information message and the row stays
// in the table.
void ApplicationWindowsTest::maintainerDeleteRefusedWhileAssigned()
{
    TFormMaintainer window(m_dataModule.get());
    window.show();
    int row = -1;
    for (int r = 0; r < window.model()->rowCount(); ++r)
        if (window.model()->fieldValue(r, QStringLiteral("id")).toInt() == 4)
            row = r;
    QVERIFY(row >= 0);
    window.selectRow(row);
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn6"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Information),
             QStringList{QStringLiteral("Сопровождающий назначен.\n\rУдаление не возможно")});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_maintainer WHERE id=4")), QStringLiteral("1"));
}

// Marks maintainer 5 as needing a hotel and inactive, exports with BitBtn4 and reads the opened
// workbook back. The file must sit in a folder named "Списки" and its name must start with "(0)".
// Three title rows and one header row come first, so the sheet holds 4 plus the grid's row count.
void ApplicationWindowsTest::maintainerExportReadBack()
{
    sql(QStringLiteral("UPDATE tav_maintainer SET hotel=1, isActive=0 WHERE id=5")); // needs a hotel, inactive
    TFormMaintainer window(m_dataModule.get());
    window.show();
    window.BitBtn4Click();
    QCOMPARE(m_testMode->desktop.urls.size(), 1);
    const QString path = m_testMode->desktop.urls.first().toLocalFile();
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("(0)")));
    QVERIFY(QFileInfo(path).fileName().contains(QStringLiteral("Сопровождающие")));
    QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Списки"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    // The title's line break is a line feed alone: a carriage return shows as a stray character.
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\"\nМуниципальное образование: Красноборский муниципальный округ"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Список сопровождающих"));
    QVERIFY(sheet.merges().contains(SheetRange::parse(QStringLiteral("A2:L2"))));
    QCOMPARE(sheet.cell(4, 9), QStringLiteral("Нужна гостиница"));
    QCOMPARE(sheet.cell(4, 12), QStringLiteral("Акт-ть"));
    QCOMPARE(sheet.rowHeight(2), 40.0);
    QCOMPARE(sheet.columnWidth(5), 60.0);
    QCOMPARE(sheet.rowCount(), 4 + window.model()->rowCount());
    // Data starts at sheet row 5. Surnames are matched in column 2, and -1 means none was found.
    const auto rowOf = [&sheet](const QString &surname) {
        for (int r = 5; r <= sheet.rowCount(); ++r)
            if (sheet.cell(r, 2) == surname)
                return r;
        return -1;
    };
    const int gromov = rowOf(QStringLiteral("Громов")), ryabova = rowOf(QStringLiteral("Рябова")),
              laptev = rowOf(QStringLiteral("Лаптев"));
    QVERIFY(gromov > 0 && ryabova > 0 && laptev > 0);
    QCOMPARE(sheet.cell(gromov, 9), QStringLiteral("Да"));
    QCOMPARE(sheet.cell(gromov, 10), QStringLiteral("30.11.2026"));
    QCOMPARE(sheet.cell(gromov, 12), QStringLiteral("Да"));
    QCOMPARE(sheet.cellStyle(gromov, 12).fillRgb, QStringLiteral("F08080"));
    QCOMPARE(sheet.cell(ryabova, 12), QStringLiteral("Нет"));
    QCOMPARE(sheet.cellStyle(ryabova, 1).fillRgb, QStringLiteral("C0C0C0")); // inactive wins over the hotel colour
    QCOMPARE(sheet.cellStyle(laptev, 1).fillRgb, QString());
    QCOMPARE(sheet.cellStyle(laptev, 10).horizontal, QStringLiteral("center"));
    QVERIFY(sheet.cellStyle(laptev, 12).thinBorders);
    // The grid draws the same rule: silver over the light red.
    const QColor silver = RowColours::toColor(RowColours::silverBgr);
    for (int r = 0; r < window.model()->rowCount(); ++r)
        if (window.model()->fieldValue(r, QStringLiteral("id")).toInt() == 5)
            QCOMPARE(window.model()->data(window.model()->index(r, 0), Qt::BackgroundRole).value<QBrush>().color(), silver);
    // Leaves maintainer 5 with hotel 0 and isActive 0.
    sql(QStringLiteral("UPDATE tav_maintainer SET hotel=0, isActive=0 WHERE id=5"));
}

// Each left row moved right becomes a level-2 application for event 950, one GETappCreateFedIns
// statement per row. The hook throws on the second insert of two; the test expects no level-2 rows
// afterwards, so the first insert was undone, and the left list shows all 3 again.
void ApplicationWindowsTest::moverRollsBackAndAsksBeforeRemovingAll()
{
    TFormAppCreateFederal window(m_dataModule.get());
    window.show();
    QVERIFY(window.events()->setCurrentKey(950));
    window.chooseEvent();
    QCOMPARE(window.passingScore()->text(), QLocale().toString(33.5));
    GridModel *left = window.mover()->leftModel();
    QCOMPARE(left->rowCount(), 3);
    const QString municipal = QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=950 AND levelolimpID=2");

    // The second insert fails: the first is undone, both lists are read again.
    int inserts = 0;
    // inserts is captured by reference, so the count goes on across the statements of one
    // addSelected call.
    m_dataModule->setStatementHook([&inserts](const QString &name) {
        if (name == QStringLiteral("GETappCreateFedIns") && ++inserts == 2)
            throw AppError(QStringLiteral("сбой"));
    });
    selectRows(window.mover()->leftGrid(), {0, 1});
    QVERIFY_THROWS_EXCEPTION(AppError, window.mover()->addSelected());
    m_dataModule->setStatementHook({});
    QCOMPARE(scalar(municipal), QStringLiteral("0"));
    QCOMPARE(left->rowCount(), 3);

    selectRows(window.mover()->leftGrid(), {0, 1});
    // The same two rows succeed without the hook, leaving 2 on the right and 1 on the left.
    window.mover()->addSelected();
    QCOMPARE(scalar(municipal), QStringLiteral("2"));
    QCOMPARE(window.mover()->rightModel()->rowCount(), 2);
    QCOMPARE(left->rowCount(), 1);

    // "<<" asks; "Нет" keeps everything.
    m_testMode->messages.answers = {false};
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.messages.last().kind, Kind::WarningYesNo);
    QCOMPARE(scalar(municipal), QStringLiteral("2"));
    m_testMode->messages.answers = {true};
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(scalar(municipal), QStringLiteral("0"));
    QCOMPARE(left->rowCount(), 3);
    // Removing everything from the right deletes only level-2 rows; the three level-1 applications
    // stay.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=950 AND levelolimpID=1")),
             QStringLiteral("3"));
}

// "abc", "-1" and an empty field each give exactly one error, leave 33.5 stored and move nobody.
// "40,0" is accepted and stored as 40: the pupils with 50 and 45 reach it and move right, and the
// one with 30 stays left.
void ApplicationWindowsTest::passingScoreBadInputChangesNothing()
{
    TFormAppCreateFederal window(m_dataModule.get());
    window.show();
    QVERIFY(window.events()->setCurrentKey(950));
    window.chooseEvent();
    for (const QString &typed : {QStringLiteral("abc"), QStringLiteral("-1"), QString()}) {
        m_testMode->messages.clear();
        window.passingScore()->setText(typed);
        QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
        QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT passingScore FROM tav_educationallist WHERE id=950")), QStringLiteral("33.5"));
        QCOMPARE(window.mover()->rightModel()->rowCount(), 0);
    }
    window.passingScore()->setText(QStringLiteral("40,0"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(window.mover()->rightModel()->rowCount(), 2);
    QCOMPARE(window.mover()->leftModel()->rowCount(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT passingScore FROM tav_educationallist WHERE id=950")), QStringLiteral("40"));
    sql(QStringLiteral("UPDATE tav_educationallist SET passingScore=33.5 WHERE id=950"));
}

// Rows come from the shared NumberInputs table. Rows without a decimal get 0 for value, which is
// never read because ok is false for them.
void ApplicationWindowsTest::passingScoreTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    for (const NumberInputs::Typed &row : NumberInputs::table())
        QTest::newRow(row.name) << row.text << row.decimal.has_value() << row.decimal.value_or(0);
}

// The passing score field over the table every number editor is driven through: a text that is
// no number in the program's format is refused naming the comma; nothing is written then.
void ApplicationWindowsTest::passingScoreTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // The scope guard restores 33.5 even when a failed comparison returns early.
    auto restore = qScopeGuard([this] { sql(QStringLiteral("UPDATE tav_educationallist SET passingScore=33.5 WHERE id=950")); });
    TFormAppCreateFederal window(m_dataModule.get());
    window.show();
    QVERIFY(window.events()->setCurrentKey(950));
    window.chooseEvent();
    window.passingScore()->setText(text);
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    const QStringList errors = m_testMode->messages.texts(Kind::Error);
    const QString stored = scalar(QStringLiteral("SELECT passingScore FROM tav_educationallist WHERE id=950"));
    if (ok) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
        QCOMPARE(stored.toDouble(), value);
    } else {
        QVERIFY2(errors.size() == 1
                     && errors.constFirst().contains(QStringLiteral("дробную часть отделяйте запятой (например, 12,5)")),
                 qPrintable(errors.join(QLatin1Char('|'))));
        QCOMPARE(stored, QStringLiteral("33.5"));
        QCOMPARE(window.mover()->rightModel()->rowCount(), 0);
    }
}

void ApplicationWindowsTest::groupEditWritesEverySelectedRow()
{
    // A passing score of 0 moves all three pupils to level 2, so the edit window lists 3 rows.
    MunicipalApplications(*m_dataModule).applyPassingScore(950, 0);
    TFormAppCreateEditReg window(m_dataModule.get());
    window.show();
    QVERIFY(window.events()->setCurrentKey(950));
    window.readData();
    QCOMPARE(window.model()->rowCount(), 3);

    // No row selected: the group heading with 0, then only the message.
    window.grid()->clearSelection();
    QString heading;
    answerNextModal([&heading](QWidget *modal) {
        auto *dialog = static_cast<TFormAppCreateEditRegEdit *>(modal);
        heading = dialog->heading();
        dialog->maintainers()->setCurrentKey(3);
        dialog->venues()->setCurrentKey(7);
        dialog->accept();
    });
    window.BitBtn2Click();
    QCOMPARE(heading, QStringLiteral("Групповое изменение - 0 чел."));
    QCOMPARE(m_testMode->messages.texts(Kind::Information),
             QStringList{QStringLiteral("Нет выбранных кандидатов для изменения реквизитов")});

    selectRows(window.grid(), {0, 1, 2});
    answerNextModal([&heading](QWidget *modal) {
        auto *dialog = static_cast<TFormAppCreateEditRegEdit *>(modal);
        heading = dialog->heading();
        dialog->accept(); // nothing chosen yet: refused, stays open
        dialog->maintainers()->setCurrentKey(3);
        dialog->venues()->setCurrentKey(7);
        dialog->findChild<QDateEdit *>(QStringLiteral("DateIn"))->setDate(QDate(2026, 11, 24));
        dialog->findChild<QDateEdit *>(QStringLiteral("DateOut"))->setDate(QDate(2026, 11, 26));
        dialog->grab().save(shotPath(QStringLiteral("appcreateeditregedit")));
        dialog->accept();
    });
    window.BitBtn2Click();
    QCOMPARE(heading, QStringLiteral("Групповое изменение - 3 чел."));
    QVERIFY(m_testMode->messages.texts(Kind::Error).contains(QStringLiteral("Не определен сопровождающий")));
    // GROUP_CONCAT with DISTINCT collapses the three rows into one string only when every row got
    // the same venue, dates and maintainer.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('/',actionareaID,dateIn,dateOut,maintainerID)) "
                                   "FROM tav_application WHERE educationlListID=950 AND levelolimpID=2")),
             QStringLiteral("7/2026-11-24/2026-11-26/3"));
    // The grid is read again after saving: row 0 shows maintainer 3's full name.
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("fioM")).toString(), QStringLiteral("Ершова Наталья Владимировна"));
    grab(&window, QStringLiteral("appcreateeditreg-after"));
}

void ApplicationWindowsTest::exportWritesPageAndWorkbook()
{
    MunicipalApplications(*m_dataModule).applyPassingScore(950, 0);
    TFormAppExport window(m_dataModule.get());
    window.show();
    window.events()->setCurrentIndex(window.events()->findData(950));
    // With the defaults, BitBtn2 writes the short HTML report and opens it. The file name carries
    // "(0)", the report kind, the event name and a date.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton); // short, HTML
    QVERIFY(QFileInfo::exists(window.savedPath()));
    QCOMPARE(QFileInfo(window.savedPath()).fileName(), QStringLiteral("(0)Краткая_заявка_(Тестовая олимпиада)_05.10.2026.html"));
    QCOMPARE(m_testMode->desktop.urls.size(), 1);

    // The full form as a workbook warns about missing additional data before writing. Its five
    // heading rows put the three pupils in rows 6 to 8, so 8 rows in all.
    window.setForm(ApplicationReport::Form::Full);
    window.setHtml(false);
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    // The fixture pupils have no additional data: said before the workbook is made.
    QVERIFY(m_testMode->messages.texts(Kind::Information).first().startsWith(QStringLiteral("Не у всех участников")));
    QVERIFY(window.savedPath().endsWith(QStringLiteral(".xlsx")));
    XlsxReader sheet;
    QVERIFY(sheet.open(window.savedPath()));
    QCOMPARE(sheet.cell(6, 2), QStringLiteral("Альфа"));
    QCOMPARE(sheet.cell(8, 2), QStringLiteral("Гамма"));
    QCOMPARE(sheet.rowCount(), 8);
}

// Creates 999 pupils and applications for event 951 from the seq_1_to_999 table. The export asks
// before writing at 999 rows but not at 998, so the question starts between those counts. A "Да"
// answer stops the export, with no file written and nothing opened.
void ApplicationWindowsTest::largeWorkbookAsksFirst()
{
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive) VALUES (951,'Большая олимпиада',0,1)"));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,email,schoolID,areaID) "
                       "SELECT 700000+seq,4,CONCAT('Участник',seq),'Имя',CONCAT('l',seq,'@t.ru'),12,4 FROM seq_1_to_999"));
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,maintainerID,statusparticipantID,result) "
                       "SELECT 700000+seq,951,2,6,146,4,0 FROM seq_1_to_999"));
    TFormAppExport window(m_dataModule.get());
    window.show();
    window.events()->setCurrentIndex(window.events()->findData(951));
    window.setHtml(false);
    // 999 rows: asked first; "Да" stops with no file.
    m_testMode->messages.answers = {true};
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.messages.size(), 1);
    QCOMPARE(m_testMode->messages.messages.first().kind, Kind::WarningYesNo);
    QCOMPARE(m_testMode->messages.lastText(),
             QStringLiteral("Отчет будет состоять из 999 записей. Его формирование может занять некоторое время.\n\rПРЕРВАТЬ создание отчета?"));
    QVERIFY(window.savedPath().isEmpty());
    QVERIFY(m_testMode->desktop.urls.isEmpty());
    // 998 rows: nothing is asked.
    sql(QStringLiteral("DELETE FROM tav_application WHERE userID=700999"));
    // Clearing the messages keeps the first question out of the check that nothing was asked this
    // time.
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QVERIFY(m_testMode->messages.texts(Kind::WarningYesNo).isEmpty());
    QVERIFY(QFileInfo::exists(window.savedPath()));
    sql(QStringLiteral("DELETE FROM tav_application WHERE userID BETWEEN 700001 AND 700999"));
}

QTEST_MAIN(ApplicationWindowsTest)
#include "tst_applicationwindows.moc"
