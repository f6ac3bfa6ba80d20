/*
 * Drives the school-stage windows (expert list, expert registration, participant mover, work-code
 * table, rating and participant report) over a test database, clicking their controls and then
 * checking the rows in the database, the messages raised and the workbooks they export.
 * initTestCase creates the database once and seeds two olympiads, pupils and mentors, and the data
 * module built there serves every test. Most mover and rating tests delete and re-insert the
 * tav_application rows of the open olympiad first, so their expected statuses and scores do not
 * depend on earlier tests. init replaces TestMode before each test, so recorded messages and
 * queued answers never carry over. Exports are reopened with XlsxReader and SheetCellKinds and
 * compared cell by cell, style by style.
 */
#include "GridTyping.h"
#include "NumberInputs.h"
#include "SheetCellKinds.h"
#include "TestMode.h"
#include "TestWidgets.h"
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"
#include "schoolstage/UnitCreateRatingFinal.h"
#include "schoolstage/UnitCreatureListSchool.h"
#include "schoolstage/UnitEncodeWorkTable.h"
#include "schoolstage/UnitListExpertS.h"
#include "schoolstage/UnitRegistrExpert.h"
#include "schoolstage/UnitStatistic7M.h"
#include "ui/GridModel.h"
#include "ui/ListMover.h"
#include "ui/LookupCombo.h"

#include "SheetCellKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QDialog>
#include <QTest>
#include <QTimer>

using Kind = MessageSink::Kind;

namespace {
// Name of the database that initTestCase creates; every sql() and scalar() call and the data
// module's profiles go to this one database.
const char *const database = "olimp_schoolstagewin";
// Only this olympiad gets a tav_permission row and a tav_summingup row in initTestCase; the rating
// window is expected to be editable for it.
constexpr int openOlympiad = 9811;
// Gets no permission row, and ratingPermissionGate expects the rating window to open read-only for
// it.
constexpr int closedOlympiad = 9812;
}

// The school-stage windows offscreen over the real server, driven through their controls;
// every workbook is read back cell by cell.
class SchoolStageWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests; it builds the shared data module, so a failure here stops every
    // test after it.
    void initTestCase();
    // Runs before each test function, giving each one an empty message record and no queued
    // answers.
    void init();
    void windowsOpenWithDemoRows();
    void expertsToggleAndExport();
    void expertRegistrationChecksAndRegisters();
    void moverEntersAndRemovesWithConfirmation();
    void codeTableAndItsWorkbook();
    void ratingPermissionGate();
    void ratingThresholdThatIsNoNumberChangesNothing();
    void ratingWinnerFromFollowsPrizeTo();
    void ratingAppliedSetsStatusesThresholdsAndColours();
    void ratingStatusMenuTicksAndColoursTheRow();
    void ratingScoreTypedInTheGrid();
    void ratingWithoutClassKeepsTheRows();
    void ratingEditedInDialog();
    // Supplies one row per entry of NumberInputs::table() to ratingNumberEditors.
    void ratingNumberEditors_data();
    void ratingNumberEditors();
    void moverFailureEntersNobody();
    void ratingExportWorkbook();
    void ratingImportThroughWindow();
    void participantListsReport();

private:
    // Helpers over the test database and the windows; see their bodies.
    void sql(const QString &text);
    QString scalar(const QString &text);
    void choose(LookupCombo *combo, int key);
    void grab(QWidget *window, const QString &name);
    int rowOf(const GridModel *model, const QString &field, const QVariant &value);
    void ratingRows(const QString &statuses);
    QString ratingStatuses();
    void openRating(TFormCreateRatingFinal &window);

    // Rebuilt for every test by init(); tests read its messages, queue yes/no and file-dialog
    // answers on it and take the base folder from it.
    std::unique_ptr<TestMode> m_testMode;
    // Created once in initTestCase and handed to every window, so its userID, schoolID and
    // statement hook are shared by all tests.
    std::unique_ptr<TDataSC> m_dataModule;
};

void SchoolStageWindowsTest::initTestCase()
{
    // Set before the data module and any window exist; the tests type and expect numbers with a
    // comma as decimal separator, such as "12,5" and "15,01".
    NumberInputs::useProgramLocale();
    TestServer::createDatabase(QString::fromLatin1(database));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QString::fromLatin1(database)));
    // QVERIFY in initTestCase makes the whole run stop here if the switch fails, instead of every
    // test failing on its own.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // The user id 101 turns up as koordID in the application rows the mover writes; schoolID 12 is
    // the school whose pupils the windows list.
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    // The prefix of the open olympiad, "M9", is the start of every work code, as in "M9_57".
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,PrefixEncrypt) VALUES (%1,'Тестовая олимпиада','M9'),"
                       "(%2,'Тестовая закрытая','TZ')").arg(openOlympiad).arg(closedOlympiad));
    sql(QStringLiteral("INSERT INTO tav_permission (educationlListID,levelSchool) VALUES (%1,1)").arg(openOlympiad));
    // class9 and class10 set, gender and ovz -1: ratingPermissionGate expects the rating filter to
    // start with classes 9 and 10 and gender -1.
    sql(QStringLiteral("INSERT INTO tav_summingup (EduID,class9,class10,gender,ovz) VALUES (%1,1,1,-1,-1)").arg(openOlympiad));
    // All six pupils have role 4. 981003 has isActive 0 and 981004 belongs to school 15, and the
    // windows are expected to leave both out of every list and export.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,schoolID,areaID,isActive) VALUES "
                       "(57,4,'Кодов','Первый','Иванович',12,4,1),(981010,4,'Кодов','Второй','Петрович',12,4,1),"
                       "(981001,4,'Рейтингов','Андрей','Олегович',12,4,1),(981002,4,'Рейтингова','Бэла','Ивановна',12,4,1),"
                       "(981003,4,'Выключенный','Вадим',NULL,12,4,0),(981004,4,'Чужой','Глеб','Ильич',15,4,1)"));
    // gender 1 marks the boys and 0 the one girl (981002), who is also the only pupil with ovz 1;
    // classStudy gives classes 9 and 10.
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES (57,9,1,0),(981010,10,1,0),"
                       "(981001,9,1,0),(981002,10,0,1),(981003,9,1,0),(981004,9,1,0)"));
    // classPart may differ from classStudy: pupil 981010 is in class 10 with classPart 11, and the
    // mover copies both into the application row.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                       "(57,%1,6,9),(981010,%1,6,11),(981001,%1,6,9),(981002,%1,6,10),(981003,%1,6,9),(981004,%1,6,9)")
            .arg(openOlympiad));
    // Pupil 57 gets two mentors, the second with NULL patronymic and email, so export cells that
    // join both mentors end in "\n" with nothing after it.
    sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,usersmentortypeID,surname,name,patronymic,"
                       "placeOfwork,postWork,email,phone) VALUES "
                       "(57,%1,6,1,'Наставников','Олег','Олегович','МБОУ СОШ № 1','Учитель','o@m.ru','111'),"
                       "(57,%1,6,1,'Второй','Наставник',NULL,'Гимназия','Педагог',NULL,'222')").arg(openOlympiad));
}

// init: the old TestMode is destroyed by reset() before the new one is constructed, so two
// instances never exist at the same time.
void SchoolStageWindowsTest::init()
{
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

// sql: A failing statement fails the test, but QVERIFY only returns from this helper; the calling
// test goes on with its next line.
void SchoolStageWindowsTest::sql(const QString &text)
{
    QVERIFY(TestServer::exec(QString::fromLatin1(database), text));
}

// scalar: Returns the first value as text, which is why the tests compare numbers as strings such
// as "12.5" or "1,5".
QString SchoolStageWindowsTest::scalar(const QString &text)
{
    return TestServer::scalar(QString::fromLatin1(database), text);
}

// choose: Sets the key and then emits chosen() by hand, so the window reloads as after a user's
// pick; if the key is not in the list, the QVERIFY returns before chosen() is emitted.
void SchoolStageWindowsTest::choose(LookupCombo *combo, int key)
{
    QVERIFY(combo->setCurrentKey(key));
    Q_EMIT combo->chosen();
}

// grab: Saves a picture of the window under shotPath(name); nothing is compared against it.
void SchoolStageWindowsTest::grab(QWidget *window, const QString &name)
{
    window->grab().save(shotPath(name));
}

// rowOf: Linear scan that returns the first row whose field equals value, or -1 when no row does.
// The tests look rows up by id or name because sorting and filters decide the grid order.
int SchoolStageWindowsTest::rowOf(const GridModel *model, const QString &field, const QVariant &value)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->fieldValue(row, field) == value)
            return row;
    }
    return -1;
}

// Builds and shows each of the six windows over the seeded data and checks only lower bounds on
// their rows, so rows added by later tests do not break it. The last check asserts that none of
// them raised a message.
void SchoolStageWindowsTest::windowsOpenWithDemoRows()
{
    TFormListExpertS experts(m_dataModule.get());
    experts.resize(1500, 560);
    experts.show();
    QVERIFY(experts.model()->rowCount() >= 5);
    grab(&experts, QStringLiteral("experts"));

    TFormRegistrExpert registration(m_dataModule.get());
    registration.show();
    QVERIFY(registration.subjectBoxes().size() >= 10);
    grab(&registration, QStringLiteral("registration"));

    TFormCreatureListSchool mover(m_dataModule.get());
    mover.show();
    QVERIFY(mover.mover()->rightModel()->rowCount() > 0);
    grab(&mover, QStringLiteral("mover"));

    TFormEncodeWorkTable codes(m_dataModule.get());
    codes.show();
    QVERIFY(codes.model()->rowCount() > 0);
    grab(&codes, QStringLiteral("codes"));

    TFormCreateRatingFinal rating(m_dataModule.get());
    rating.show();
    QVERIFY(rating.model()->rowCount() > 0);
    grab(&rating, QStringLiteral("rating"));

    TFormStatistic7M report(m_dataModule.get());
    report.show();
    QVERIFY(!report.olympiadBoxes().isEmpty());
    // The report is expected to start on this period and on level key 1.
    QCOMPARE(report.periods()->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(report.levels()->currentKeyInt(), 1);
    // No olympiad box may carry "II" or the digit 2 in its text.
    for (QCheckBox *box : report.olympiadBoxes())
        QVERIFY(!box->text().contains(QStringLiteral("II")) && !box->text().contains(QLatin1Char('2')));
    grab(&report, QStringLiteral("report"));
    QVERIFY(m_testMode->messages.messages.isEmpty());
}

// Adds an expert with two subjects, switches his activity from the list and exports the list,
// checking the sheet's cells, fills, merges and widths.
void SchoolStageWindowsTest::expertsToggleAndExport()
{
    // Role 11 and a surname that sorts first put this expert's two rows at the top of the grid,
    // rows 0 and 1.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,schoolID,areaID,isActive,email,phone) VALUES "
                       "(981100,11,'Аааэкспертов','Двух','Предметов',12,4,1,'two@e.ru','+7 1')"));
    // One tav_userseducation row per subject gives two grid rows for the same person.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID) VALUES (981100,1),(981100,3)"));
    TFormListExpertS window(m_dataModule.get());
    QCOMPARE(window.windowTitle(), QStringLiteral("Список экспертов школьного этапа"));
    GridModel *model = window.model();
    QCOMPARE(model->fieldValue(0, QStringLiteral("FIO")).toString(), QStringLiteral("Аааэкспертов Двух Предметов"));
    QCOMPARE(model->fieldValue(1, QStringLiteral("FIO")).toString(), QStringLiteral("Аааэкспертов Двух Предметов"));
    // Row 1 is selected and switched; both rows of the same person then read "Нет" and are grey
    // (192,192,192), and the selection stays on row 1.
    window.selectRow(1);
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(window.currentRow(), 1);
    for (int row : {0, 1}) {
        QCOMPARE(model->fieldValue(row, QStringLiteral("isActiveCRT")).toString(), QStringLiteral("Нет"));
        QCOMPARE(model->data(model->index(row, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    }

    // The file name starts with a running number in brackets, "(0)" for the first export into the
    // folder "Списки".
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
    const QString path = window.lastExport();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("(0)Школьные эксперты05.10.2026.xlsx"));
    QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Списки"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    // Rows 1 to 3 are titles and row 4 the headings, so data starts at row 5.
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Список школьных экспертов"));
    const QStringList headings = {QStringLiteral("№ п/п"), QStringLiteral("Предметная область"), QStringLiteral("ФИО эксперта"),
                                  QStringLiteral("№ телефона"), QStringLiteral("E-Mail"), QStringLiteral("Активность в АИС")};
    for (int c = 0; c < headings.size(); ++c)
        QCOMPARE(sheet.cell(4, c + 1), headings.at(c));
    // The running number counts rows, not experts.
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(sheet.cell(5 + r, 1), QString::number(r + 1));
        QCOMPARE(sheet.cell(5 + r, 2), model->fieldValue(r, QStringLiteral("subject")).toString());
        QCOMPARE(sheet.cell(5 + r, 3), QStringLiteral("Аааэкспертов Двух Предметов"));
        QCOMPARE(sheet.cell(5 + r, 4), QStringLiteral("+7 1"));
        QCOMPARE(sheet.cell(5 + r, 5), QStringLiteral("two@e.ru"));
        QCOMPARE(sheet.cell(5 + r, 6), QStringLiteral("Нет"));
        // The sheet shades an inactive expert C3C3C3, while the grid uses 192 grey, which is
        // C0C0C0.
        QCOMPARE(sheet.cellStyle(5 + r, 3).fillRgb, QStringLiteral("C3C3C3"));
        QCOMPARE(sheet.cellStyle(5 + r, 6).horizontal, QStringLiteral("center"));
    }
    // Four rows above the data plus one sheet row per grid row: with the expert's two rows and any
    // seeded experts this is 4 + rowCount().
    QCOMPARE(sheet.rowCount(), 4 + model->rowCount());
    // Three merged ranges; the first spans the six columns A to F.
    QCOMPARE(sheet.merges().size(), 3);
    QCOMPARE(sheet.merges().at(0).toString(), QStringLiteral("A1:F1"));
    const QList<double> widths = {5, 50, 40, 15, 30, 11};
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(sheet.columnWidth(c + 1), widths.at(c));
    // Heading cells are bold with thin borders.
    QVERIFY(sheet.cellStyle(4, 2).bold && sheet.cellStyle(4, 2).thinBorders);
}

// Walks the registration form through its checks one at a time, then registers an expert and tries
// the same login again.
void SchoolStageWindowsTest::expertRegistrationChecksAndRegisters()
{
    TFormRegistrExpert window(m_dataModule.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The surname field has the focus as soon as the window is exposed.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, "Editsurname"));
    // Nothing ticked, nothing typed: only the subject is reported.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не определена предметная область")});
    // Subjects 1 and 5 are ticked; they become the two tav_userseducation rows checked below.
    child<QCheckBox>(&window, "check_1")->setChecked(true);
    child<QCheckBox>(&window, "check_5")->setChecked(true);
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    // With the subject fixed, the next check reports the missing surname and puts the focus back
    // on that field.
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не введена фамилия")});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, "Editsurname"));

    // Names in lower case and an e-mail with spaces around it; a password of spaces only is
    // refused as not entered.
    child<QLineEdit>(&window, "Editsurname")->setText(QStringLiteral("петров"));
    child<QLineEdit>(&window, "Editname")->setText(QStringLiteral("пётр"));
    child<QLineEdit>(&window, "Editpatronymic")->setText(QStringLiteral("петрович"));
    child<QLineEdit>(&window, "EditEMail")->setText(QStringLiteral(" petrov@expert.ru "));
    child<QLineEdit>(&window, "EditPassword")->setText(QStringLiteral("   "));
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Не введен пароль")});
    child<QLineEdit>(&window, "EditPassword")->setText(QStringLiteral("Pass1"));
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Information),
             QStringList{QStringLiteral("Пользователь петров успешно зарегистрирован в БД")});
    // The e-mail is stored without its spaces, with role 11 and one row per ticked subject, read
    // back as "1,5".
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(E.educationListID ORDER BY E.educationListID) FROM tav_users U "
                                   "JOIN tav_userseducation E ON E.usersID=U.id WHERE U.email='petrov@expert.ru' AND U.roleID=11")),
             QStringLiteral("1,5"));
    // Registration also writes a text file named after surname, name and patronymic, as typed,
    // into the "Экстренная регистрация" folder.
    QVERIFY(QFile::exists(AppEnvironment::baseDir() + QStringLiteral("Экстренная регистрация/петров пётр петрович.txt")));

    // The fields stay; the same login again is refused and nothing is added.
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Error),
             QStringList{QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.")});
    // A second click with the same e-mail is refused, the focus goes to the e-mail field and the
    // user count stays 1.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, "EditEMail"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE email='petrov@expert.ru'")), QStringLiteral("1"));
}

// Moves pupils between the candidate list and the entered list, checking what is written and when
// removal asks first.
void SchoolStageWindowsTest::moverEntersAndRemovesWithConfirmation()
{
    // Start with nobody entered, so all four candidates are on the left.
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    TFormCreatureListSchool window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    ListMover *mover = window.mover();
    GridModel *left = mover->leftModel();
    // Active pupils of the school who chose the olympiad; the switched-off one and the other
    // school's pupil are no candidates.
    QCOMPARE(left->rowCount(), 4);
    QCOMPARE(rowOf(left, QStringLiteral("id"), 981003), -1);
    QCOMPARE(rowOf(left, QStringLiteral("id"), 981004), -1);
    // Removing one pupil is disabled while the right list is empty.
    QVERIFY(!child<QPushButton>(&window, "SpeedButton4")->isEnabled());

    // SpeedButton1 enters the selected pupil only.
    mover->leftGrid()->selectRow(rowOf(left, QStringLiteral("id"), 981010));
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(left->rowCount(), 3);
    QCOMPARE(mover->rightModel()->rowCount(), 1);
    // Fields of the written row joined by "|": level 1, period 6, area 4, koordID 101 (the data
    // module's userID), actionarea 4, hotel 0, class 10, classPart 11 and status 2.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',levelolimpID,periodID,areaID,koordID,actionareaID,hotel,classStudy,"
                                   "classPart,statusparticipantID) FROM tav_application WHERE userID=981010 AND educationlListID=%1")
                        .arg(openOlympiad)),
             QStringLiteral("1|6|4|101|4|0|10|11|2"));

    // SpeedButton2 enters everybody left, which empties the left list and disables entering one
    // pupil.
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(left->rowCount(), 0);
    QCOMPARE(mover->rightModel()->rowCount(), 4);
    QVERIFY(!child<QPushButton>(&window, "SpeedButton1")->isEnabled());
    QVERIFY(m_testMode->messages.messages.isEmpty());

    // A pupil with a score: removing asks first; "Нет" keeps everything.
    sql(QStringLiteral("UPDATE tav_application SET result=12.5 WHERE userID=57 AND educationlListID=%1").arg(openOlympiad));
    // The queued answer "No" is consumed by the question; the four rows stay.
    m_testMode->messages.answers = {false};
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton3"), Qt::LeftButton);
    // removeQuestion(1): one pupil of those to be removed has a score.
    QCOMPARE(m_testMode->messages.texts(Kind::WarningYesNo), QStringList{TFormCreatureListSchool::removeQuestion(1)});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=%1").arg(openOlympiad)),
             QStringLiteral("4"));
    // A pupil without score or status leaves without a question.
    m_testMode->messages.clear();
    // SpeedButton4 removes only the selected pupil, and without score or status he goes without a
    // question.
    mover->rightGrid()->selectRow(rowOf(mover->rightModel(), QStringLiteral("FIO"), QStringLiteral("Рейтингов Андрей Олегович")));
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton4"), Qt::LeftButton);
    QVERIFY(m_testMode->messages.messages.isEmpty());
    QCOMPARE(mover->rightModel()->rowCount(), 3);
    // "Да" removes all of them, scores included.
    m_testMode->messages.answers = {true};
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::WarningYesNo).size(), 1);
    QCOMPARE(mover->rightModel()->rowCount(), 0);
    QCOMPARE(left->rowCount(), 4);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=%1").arg(openOlympiad)),
             QStringLiteral("0"));
}

// Builds the work-code table for the open olympiad and exports it twice, checking the second
// workbook.
void SchoolStageWindowsTest::codeTableAndItsWorkbook()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    // Four applications, one of them for the switched-off pupil 981003.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy) VALUES "
                       "(57,%1,1,6,9),(981010,%1,1,6,10),(981003,%1,1,6,9),(981001,%1,1,6,9)").arg(openOlympiad));
    TFormEncodeWorkTable window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    GridModel *model = window.model();
    // By class, then name; the switched-off pupil has no code.
    QCOMPARE(model->rowCount(), 3);
    // Each code is the olympiad prefix, "_" and the user id, as "M9" + "_" + "57". Class 9 comes
    // first, sorted by name, then class 10.
    const QStringList codes = {QStringLiteral("M9_57"), QStringLiteral("M9_981001"), QStringLiteral("M9_981010")};
    for (int r = 0; r < 3; ++r)
        QCOMPARE(model->fieldValue(r, QStringLiteral("CODEuser")).toString(), codes.at(r));

    // Two exports into "Таблицы кодов" are numbered "(0)" and "(1)"; the sheet read below is the
    // second one.
    for (int n = 0; n < 2; ++n) {
        QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
        QCOMPARE(QFileInfo(window.lastExport()).fileName(),
                 QStringLiteral("(%1)Тестовая олимпиада_05.10.2026.xlsx").arg(n));
        QCOMPARE(QFileInfo(window.lastExport()).dir().dirName(), QStringLiteral("Таблицы кодов"));
    }
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.lastExport()), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Тестовая олимпиада. Таблица кодирования работ"));
    // Headings on row 4 and the three pupils on rows 5 to 7, in the grid's order.
    const QList<QStringList> expected = {
        {QStringLiteral("№ п/п"), QStringLiteral("Фамилия, Имя, Отчество участника"), QStringLiteral("Класс"), QStringLiteral("Код работы")},
        {QStringLiteral("1"), QStringLiteral("Кодов Первый Иванович"), QStringLiteral("9"), QStringLiteral("M9_57")},
        {QStringLiteral("2"), QStringLiteral("Рейтингов Андрей Олегович"), QStringLiteral("9"), QStringLiteral("M9_981001")},
        {QStringLiteral("3"), QStringLiteral("Кодов Второй Петрович"), QStringLiteral("10"), QStringLiteral("M9_981010")}};
    for (int r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < 4; ++c)
            QCOMPARE(sheet.cell(4 + r, c + 1), expected.at(r).at(c));
    }
    // Three title rows, one heading row and three pupils: 7.
    QCOMPARE(sheet.rowCount(), 7);
    QCOMPARE(sheet.cellStyle(5, 1).horizontal, QStringLiteral("center"));
    // Name cells keep the default horizontal alignment but are centred vertically.
    QCOMPARE(sheet.cellStyle(5, 2).horizontal, QString());
    QCOMPARE(sheet.cellStyle(5, 4).horizontal, QStringLiteral("center"));
    QCOMPARE(sheet.cellStyle(5, 2).vertical, QStringLiteral("center"));
    QCOMPARE(sheet.merges().size(), 3);
    const QList<double> widths = {6, 50, 6, 18};
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(sheet.columnWidth(c + 1), widths.at(c));
    // The exported sheet has its cursor on A5, the first data cell.
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));
}

// The closed olympiad shows a notice and disables every editing control and grid cell; choosing
// the open one then enables them.
void SchoolStageWindowsTest::ratingPermissionGate()
{
    TFormCreateRatingFinal window(m_dataModule.get());
    choose(window.olympiads(), closedOlympiad);
    QVERIFY(!window.editingOpen());
    QCOMPARE(child<QLabel>(&window, "Label7")->text(), TFormCreateRatingFinal::closedNotice());
    QVERIFY(!child<QWidget>(&window, "Panel3")->isEnabled());
    QVERIFY(!child<QPushButton>(&window, "BitBtn2")->isEnabled());
    QVERIFY(!child<QPushButton>(&window, "BitBtn5")->isEnabled());
    QVERIFY(!child<QPushButton>(&window, "BitBtn3")->isEnabled());
    QVERIFY(!child<QWidget>(&window, "RadioGroup3")->isEnabled());
    // Cells of the closed olympiad are not editable.
    QVERIFY(!(window.model()->flags(window.model()->index(0, 0)) & Qt::ItemIsEditable));
    window.show();
    grab(&window, QStringLiteral("rating-closed"));

    choose(window.olympiads(), openOlympiad);
    QVERIFY(window.editingOpen());
    // For the open olympiad the notice label is emptied.
    QVERIFY(child<QLabel>(&window, "Label7")->text().isEmpty());
    QVERIFY(child<QWidget>(&window, "Panel3")->isEnabled());
    // The group of the olympiad presets classes 9 and 10 for everybody.
    QCOMPARE(window.filter().classes, (QList<int>{9, 10}));
    QCOMPARE(window.filter().gender, -1);
}

// Four pupils of the open olympiad, highest score first: 981201 (boy, class 9, 16), 981202
// (boy, class 10, 10), 981203 (boy, class 9, 15), 981204 (girl, class 10, 4), with the given
// statuses.
void SchoolStageWindowsTest::ratingRows(const QString &statuses)
{
    // statuses must hold at least four comma-separated values; status.at(3) is read
    // unconditionally.
    const QStringList status = statuses.split(QLatin1Char(','));
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    // Fixed ids 981201 to 981204 keep the order of ratingStatuses() the same as the order of the
    // statuses passed in.
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                       "statusparticipantID) VALUES (981201,57,%1,1,6,9,16,%2),(981202,981010,%1,1,6,10,10,%3),"
                       "(981203,981001,%1,1,6,9,15,%4),(981204,981002,%1,1,6,10,4,%5)")
            .arg(openOlympiad).arg(status.at(0), status.at(1), status.at(2), status.at(3)));
}

// Statuses of the open olympiad's applications ordered by id, so ratingRows("2,9,2,2") reads back
// as "2,9,2,2" until something changes them.
QString SchoolStageWindowsTest::ratingStatuses()
{
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(statusparticipantID ORDER BY id) FROM tav_application WHERE "
                                 "educationlListID=%1").arg(openOlympiad));
}

// openRating: The window is shown and made active before the olympiad is chosen, since later
// checks compare QApplication::focusWidget().
void SchoolStageWindowsTest::openRating(TFormCreateRatingFinal &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    choose(window.olympiads(), openOlympiad);
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("id")).toInt(), 981201); // highest score first
}

// A threshold that is not a number is reported once, focused, and leaves every status as it was.
void SchoolStageWindowsTest::ratingThresholdThatIsNoNumberChangesNothing()
{
    ratingRows(QStringLiteral("2,9,2,2"));
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    auto *min = child<QLineEdit>(&window, "EditWinnerMin");
    child<QLineEdit>(&window, "EditWinnerMax")->setText(QStringLiteral("15"));
    child<QLineEdit>(&window, "EditWinner")->setText(QStringLiteral("16"));
    // The lower prize threshold is not a number, while the other two fields hold valid values.
    min->setText(QStringLiteral("10); DROP TABLE tav_application; --"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    // Reported once, the field that is wrong gets the focus, and no status changes.
    QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
    QCOMPARE(QApplication::focusWidget(), min);
    QCOMPARE(ratingStatuses(), QStringLiteral("2,9,2,2"));
}

// Typing into the upper prize field fills the winner field with a value just above it.
void SchoolStageWindowsTest::ratingWinnerFromFollowsPrizeTo()
{
    ratingRows(QStringLiteral("2,9,2,2"));
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    auto *max = child<QLineEdit>(&window, "EditWinnerMax");
    max->setFocus();
    max->clear();
    // Each character is sent as a key click, as typing would; after "15" the winner field reads
    // "15,01", which is 15 plus 0.01 written with a comma.
    for (const QChar ch : QStringLiteral("15"))
        QTest::sendKeyEvent(QTest::Click, max, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(child<QLineEdit>(&window, "EditWinner")->text(), QStringLiteral("15,01"));
}

void SchoolStageWindowsTest::ratingAppliedSetsStatusesThresholdsAndColours()
{
    // The girl has a manual status.
    ratingRows(QStringLiteral("2,9,2,13"));
    // Thresholds: prize-winner from 10 to 15, winner from 15,01.
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    GridModel *model = window.model();
    child<QLineEdit>(&window, "EditWinnerMin")->setText(QStringLiteral("10"));
    child<QLineEdit>(&window, "EditWinnerMax")->setText(QStringLiteral("15"));
    child<QLineEdit>(&window, "EditWinner")->setText(QStringLiteral("15,01"));
    // Gender "М" only: the list leaves the girl out, yet she is rated with her class (her
    // manual status goes back to participant).
    child<QWidget>(&window, "RadioGroup1_2")->setProperty("checked", true);
    // Three rows remain after the gender filter drops the girl.
    QCOMPARE(model->rowCount(), 3);
    m_testMode->messages.clear();
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    QVERIFY(m_testMode->messages.messages.isEmpty());
    // Worked through: 981201 with 16 reaches 15,01 and gets 5; 981202 with 10 and 981203 with 15
    // fall in 10 to 15 and get 11, replacing 9 and 2; the girl with 4 is reset from 13 to 2.
    QCOMPARE(ratingStatuses(), QStringLiteral("5,11,11,2"));
    // The thresholds are stored for area 4 with a dot as decimal separator, "15.01".
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',prizeWinnerMin,prizeWinnerMax,Winner) FROM tav_winnermo WHERE "
                                   "areaID=4 AND eduID=%1").arg(openOlympiad)),
             QStringLiteral("10|15|15.01"));
    // Winners light red, prize-winners peach.
    const int winnerRow = rowOf(model, QStringLiteral("id"), 981201);
    // Winner row F08080 and prize-winner row FFDAB9.
    QCOMPARE(model->data(model->index(winnerRow, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xF0, 0x80, 0x80));
    const int prizeRow = rowOf(model, QStringLiteral("id"), 981203);
    QCOMPARE(model->data(model->index(prizeRow, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xDA, 0xB9));
}

// The status menu ticks the row's current status, and picking another one rewrites and recolours
// the row.
void SchoolStageWindowsTest::ratingStatusMenuTicksAndColoursTheRow()
{
    ratingRows(QStringLiteral("5,11,11,2"));
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    GridModel *model = window.model();
    const int prizeRow = rowOf(model, QStringLiteral("id"), 981203);
    // The row's status is ticked; "Не прибыл" turns the row silver and is ticked next time.
    window.prepareStatusMenu(prizeRow);
    QAction *absent = child<QMenu>(&window, "PopupMenu1")->findChild<QAction *>(QStringLiteral("NStatus13"));
    // Row 981203 holds status 11, so NStatus11 is ticked.
    QVERIFY(child<QMenu>(&window, "PopupMenu1")->findChild<QAction *>(QStringLiteral("NStatus11"))->isChecked());
    absent->trigger();
    // Triggering the action keeps the current row on the changed pupil.
    QCOMPARE(window.currentRow(), prizeRow);
    QCOMPARE(model->fieldValue(prizeRow, QStringLiteral("nameStatus")).toString(), QStringLiteral("Не прибыл на школьный этап"));
    // The absent status colours the row C0C0C0.
    QCOMPARE(model->data(model->index(prizeRow, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xC0));
    window.prepareStatusMenu(prizeRow);
    QVERIFY(absent->isChecked());
}

// A score typed into the grid cell is checked before it is written.
void SchoolStageWindowsTest::ratingScoreTypedInTheGrid()
{
    ratingRows(QStringLiteral("5,11,13,2"));
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    GridModel *model = window.model();
    const int row = rowOf(model, QStringLiteral("id"), 981203);
    // Letters are refused with a message; "12,5" is written, and the status stays as it was.
    QVERIFY(!model->setData(model->index(row, model->fieldColumn(QStringLiteral("result"))), QStringLiteral("12б")));
    QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',result,statusparticipantID) FROM tav_application WHERE id=981203")),
             QStringLiteral("15|13"));
    // "12,5" is accepted and stored as 12.5; the status 13 is not touched by a score change.
    QVERIFY(model->setData(model->index(row, model->fieldColumn(QStringLiteral("result"))), QStringLiteral("12,5")));
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',result,statusparticipantID) FROM tav_application WHERE id=981203")),
             QStringLiteral("12.5|13"));
}

void SchoolStageWindowsTest::ratingWithoutClassKeepsTheRows()
{
    // All four rows are plain participants: two in class 9, two in class 10.
    ratingRows(QStringLiteral("2,2,2,2"));
    TFormCreateRatingFinal window(m_dataModule.get());
    openRating(window);
    // Only class 9 first: two rows.
    child<QCheckBox>(&window, "CheckBox10")->setChecked(false);
    QCOMPARE(window.model()->rowCount(), 2);
    // Unticking every class keeps the rows and says why.
    m_testMode->messages.clear();
    // Unticks CheckBox1 to CheckBox11, including boxes that are already off.
    for (int cls = 1; cls <= 11; ++cls)
        child<QCheckBox>(&window, qPrintable(QStringLiteral("CheckBox%1").arg(cls)))->setChecked(false);
    QVERIFY(m_testMode->messages.texts(Kind::Information).contains(QStringLiteral("Не выбран класс обучения")));
    // The two class-9 rows of the last valid filter remain.
    QCOMPARE(window.model()->rowCount(), 2);
}

// Edits a score and status through the dialog, checking that a text with letters keeps it open.
void SchoolStageWindowsTest::ratingEditedInDialog()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy,result) VALUES "
                       "(981401,57,%1,1,6,9,16),(981402,981001,%1,1,6,9,3)").arg(openOlympiad));
    TFormCreateRatingFinal window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    auto *edit = child<QPushButton>(&window, "BitBtn3");
    // The edit button is off until RadioGroup3_0 is checked.
    QVERIFY(!edit->isEnabled());
    child<QWidget>(&window, "RadioGroup3_0")->setProperty("checked", true);
    QVERIFY(edit->isEnabled());
    // Row 1 is the lower score, 3, of pupil 981001.
    window.selectRow(1);
    // A score with letters keeps the dialog open; then "7,5" and a winner status are written.
    answerNextModal([this](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Редактирование (изменение) результата и статуса"));
        QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Рейтингов Андрей Олегович"));
        auto *result = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QCOMPARE(result->text(), QStringLiteral("3"));
        result->setText(QStringLiteral("семь"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        // After the refused "семь" the dialog is still visible and one error has been recorded.
        QVERIFY(modal->isVisible());
        QCOMPARE(m_testMode->messages.texts(Kind::Error).size(), 1);
        result->setText(QStringLiteral("7,5"));
        // Status key 5 is picked in the dialog's lookup; with "7,5" the row becomes "7.5|5".
        QVERIFY(modal->findChild<LookupCombo *>(QStringLiteral("DBLookupComboBox1"))->setCurrentKey(5));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',result,statusparticipantID) FROM tav_application WHERE id=981402")),
             QStringLiteral("7.5|5"));
    // After the write the current row is still the edited pupil.
    QCOMPARE(window.model()->fieldValue(window.currentRow(), QStringLiteral("fio")).toString(),
             QStringLiteral("Рейтингов Андрей Олегович"));
}

// Each typed text goes in with whether it parses and its value, 0 when it does not parse.
void SchoolStageWindowsTest::ratingNumberEditors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    for (const NumberInputs::Typed &row : NumberInputs::table())
        QTest::newRow(row.name) << row.text << row.decimal.has_value() << row.decimal.value_or(0);
}

// Every number editor of the rating window over one table of typed texts: the "Результат" cell
// of the grid (through the editor the grid opens), the "Результат" field of the dialog and the
// threshold fields. A text that is no number in the program's format is refused with a message
// naming the comma, and the database keeps what it held.
void SchoolStageWindowsTest::ratingNumberEditors()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const QString separator = QStringLiteral("дробную часть отделяйте запятой (например, 12,5)");
    // One application with result 3 and status 2, and thresholds 1, 2 and 3 for area 4: the values
    // each refused input must leave in place.
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                       "statusparticipantID) VALUES (981501,57,%1,1,6,9,3,2)").arg(openOlympiad));
    sql(QStringLiteral("DELETE FROM tav_winnermo WHERE areaID=4 AND eduID=%1").arg(openOlympiad));
    sql(QStringLiteral("INSERT INTO tav_winnermo (areaID,eduID,prizeWinnerMin,prizeWinnerMax,Winner) VALUES (4,%1,1,2,3)")
            .arg(openOlympiad));
    const QString result = QStringLiteral("SELECT result FROM tav_application WHERE id=981501");
    // Run after each editor: an accepted text must raise no error and store value, polled by
    // QTRY_COMPARE in case the write lands later; a refused one must raise exactly one error
    // naming the comma, with 3 still stored. Messages are then cleared and the result reset to 3,
    // so each editor starts from the same state.
    const auto checkWritten = [&](const char *editor) {
        const QStringList errors = m_testMode->messages.texts(Kind::Error);
        if (ok) {
            QVERIFY2(errors.isEmpty(), qPrintable(QString::fromLatin1(editor) + QLatin1Char(' ') + errors.join(QLatin1Char('|'))));
            QTRY_COMPARE(scalar(result).toDouble(), value);
        } else {
            QVERIFY2(errors.size() == 1 && errors.constFirst().contains(separator),
                     qPrintable(QString::fromLatin1(editor) + QLatin1Char(' ') + errors.join(QLatin1Char('|'))));
            QCOMPARE(scalar(result), QStringLiteral("3"));
        }
        m_testMode->messages.clear();
        sql(QStringLiteral("UPDATE tav_application SET result=3 WHERE id=981501"));
    };

    TFormCreateRatingFinal window(m_dataModule.get());
    window.show();
    choose(window.olympiads(), openOlympiad);
    GridModel *model = window.model();
    QCOMPARE(model->rowCount(), 1);
    // typeIntoCell types through the editor the grid opens, not through setData.
    typeIntoCell(window.grid(), model->index(0, model->fieldColumn(QStringLiteral("result"))), text);
    checkWritten("grid");
    // The list is reread so the grid holds the reset 3 before the dialog opens.
    window.readList();

    // Enables the edit button, which is needed to open the dialog on row 0.
    child<QWidget>(&window, "RadioGroup3_0")->setProperty("checked", true);
    window.selectRow(0);
    answerNextModal([&](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(text);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        if (modal->isVisible()) // a refused score keeps the dialog open
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn3"), Qt::LeftButton);
    checkWritten("dialog");

    // Only the lower prize threshold takes the tested text; 20 and 20,01 are valid above it.
    child<QLineEdit>(&window, "EditWinnerMin")->setText(text);
    child<QLineEdit>(&window, "EditWinnerMax")->setText(QStringLiteral("20"));
    child<QLineEdit>(&window, "EditWinner")->setText(QStringLiteral("20,01"));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn2"), Qt::LeftButton);
    const QStringList errors = m_testMode->messages.texts(Kind::Error);
    const QString stored = QStringLiteral("SELECT prizeWinnerMin FROM tav_winnermo WHERE areaID=4 AND eduID=%1").arg(openOlympiad);
    if (ok) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
        QCOMPARE(scalar(stored).toDouble(), value);
    } else {
        QVERIFY2(errors.size() == 1 && errors.constFirst().contains(separator), qPrintable(errors.join(QLatin1Char('|'))));
        // A refused threshold leaves the seeded prizeWinnerMin of 1.
        QCOMPARE(scalar(stored), QStringLiteral("1"));
    }
}

// A failure in the middle of entering everybody must leave nobody entered.
void SchoolStageWindowsTest::moverFailureEntersNobody()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    TFormCreatureListSchool window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    QCOMPARE(window.mover()->leftModel()->rowCount(), 4);
    // The third insert of ">>" fails: nobody is entered, both lists are read again.
    int seen = 0;
    // The hook sees every named statement and throws on the third "GETappCreateRegIns", after two
    // inserts have run.
    m_dataModule->setStatementHook([&seen](const QString &name) {
        if (name == QLatin1String("GETappCreateRegIns") && ++seen == 3)
            throw AppError(QStringLiteral("Сбой записи"));
    });
    QTest::mouseClick(child<QPushButton>(&window, "SpeedButton2"), Qt::LeftButton);
    // Cleared right after the click: the hook captures the local counter by reference and must not
    // outlive it, and the data module is shared with later tests.
    m_dataModule->setStatementHook({});
    QCOMPARE(m_testMode->messages.texts(Kind::Error), QStringList{QStringLiteral("Сбой записи")});
    // Count 0: the two inserts done before the failure are not kept.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=%1").arg(openOlympiad)),
             QStringLiteral("0"));
    QCOMPARE(window.mover()->leftModel()->rowCount(), 4);
    QCOMPARE(window.mover()->rightModel()->rowCount(), 0);
}

// Exports the rating as shown in the grid, with mentors, and checks cells, merges, cell types,
// fills and widths.
void SchoolStageWindowsTest::ratingExportWorkbook()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    // Pupil 57 has two mentors and status 5; 981001 has none and status 2.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                       "statusparticipantID) VALUES (57,%1,1,6,9,16.5,5),(981001,%1,1,6,9,3,2)").arg(openOlympiad));
    TFormCreateRatingFinal window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    // Re-sorted by name: the export follows the grid's order.
    window.sortByColumn(window.model()->fieldColumn(QStringLiteral("fio")));
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
    // The first rating file is "(0) Рейтинг.xlsx" in "Рейтинги".
    QCOMPARE(QFileInfo(window.lastExport()).fileName(), QStringLiteral("(0) Рейтинг.xlsx"));
    QCOMPARE(QFileInfo(window.lastExport()).dir().dirName(), QStringLiteral("Рейтинги"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.lastExport()), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Тестовая олимпиада. Рейтинг школьного этапа"));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("Сведения об участнике"));
    QCOMPARE(sheet.cell(4, 7), QStringLiteral("Сведения о наставнике"));
    // Merges are sorted before comparing, so their order in the file does not matter.
    QStringList merges;
    for (const SheetRange &range : sheet.merges())
        merges << range.toString();
    merges.sort();
    QCOMPARE(merges, (QStringList{QStringLiteral("A1:L1"), QStringLiteral("A2:L2"), QStringLiteral("A3:L3"),
                                  QStringLiteral("A4:F4"), QStringLiteral("G4:L4")}));
    const QString school = scalar(QStringLiteral("SELECT fullname FROM tav_schools WHERE id=12"));
    // Headings on row 5, pupils on rows 6 and 7. Each mentor column joins both mentors with "\n";
    // the NULL patronymic gives "Олегович\n". The pupil without mentor has six empty cells.
    const QList<QStringList> expected = {
        {QStringLiteral("№ п/п"), QStringLiteral("Полное наименование ОО"), QStringLiteral("Фамилия, Имя, Отчество участника"),
         QStringLiteral("Класс"), QStringLiteral("Баллы"), QStringLiteral("Статус"), QStringLiteral("Тип наставника"),
         QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"), QStringLiteral("Место работы"),
         QStringLiteral("Должность")},
        {QStringLiteral("1"), school, QStringLiteral("Кодов Первый Иванович"), QStringLiteral("9"), QStringLiteral("16.5"),
         QStringLiteral("Победитель школьного этапа"),
         scalar(QStringLiteral("SELECT namementor FROM tav_usersmentortype WHERE id=1")) + QLatin1Char('\n')
             + scalar(QStringLiteral("SELECT namementor FROM tav_usersmentortype WHERE id=1")),
         QStringLiteral("Наставников\nВторой"), QStringLiteral("Олег\nНаставник"), QStringLiteral("Олегович\n"),
         QStringLiteral("МБОУ СОШ № 1\nГимназия"), QStringLiteral("Учитель\nПедагог")},
        {QStringLiteral("2"), school, QStringLiteral("Рейтингов Андрей Олегович"), QStringLiteral("9"), QStringLiteral("3"),
         QStringLiteral("Участник школьного этапа"), {}, {}, {}, {}, {}, {}}};
    for (int r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < 12; ++c)
            QCOMPARE(sheet.cell(5 + r, c + 1), expected.at(r).at(c));
    }
    // The running number, the class and the score are number cells (the score keeps its
    // decimals), so a spreadsheet with Russian settings sums and sorts them; "1." is their look.
    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(window.lastExport());
    // "n" marks number cells and "s" text cells; the number, class and score of both pupils are
    // numbers.
    for (const char *cell : {"A6", "D6", "E6", "A7", "D7", "E7"})
        QVERIFY2(kinds.value(QLatin1String(cell)).kind == QLatin1String("n"), cell);
    QCOMPARE(kinds.value(QStringLiteral("E6")).value.toDouble(), 16.5);
    QCOMPARE(kinds.value(QStringLiteral("C6")).kind, QStringLiteral("s"));
    QCOMPARE(sheet.rowCount(), 7);
    // The mentor block is shaded light yellow, the pupil without mentor too.
    for (int r = 4; r <= 7; ++r) {
        QCOMPARE(sheet.cellStyle(r, 7).fillRgb, QStringLiteral("FFFFE0"));
        QCOMPARE(sheet.cellStyle(r, 12).fillRgb, QStringLiteral("FFFFE0"));
        QCOMPARE(sheet.cellStyle(r, 6).fillRgb, QString());
    }
    QCOMPARE(sheet.cellStyle(6, 1).horizontal, QStringLiteral("center"));
    QCOMPARE(sheet.cellStyle(6, 5).horizontal, QStringLiteral("center"));
    QCOMPARE(sheet.cellStyle(6, 3).vertical, QStringLiteral("center"));
    // The heading row is bold.
    QVERIFY(sheet.cellStyle(5, 3).bold);
    const QList<double> widths = {6, 40, 40, 6, 10, 40, 30, 20, 20, 20, 40, 30};
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(sheet.columnWidth(c + 1), widths.at(c));
    // The next export takes the next number.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(QFileInfo(window.lastExport()).fileName(), QStringLiteral("(1) Рейтинг.xlsx"));
}

// Imports scores from a workbook through the window's file dialog, first with an unreadable score,
// then corrected.
void SchoolStageWindowsTest::ratingImportThroughWindow()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy) VALUES "
                       "(981301,57,%1,1,6,9),(981302,981001,%1,1,6,9),(981303,981002,%1,1,6,10)").arg(openOlympiad));
    // Column A holds the name and column B the score, from row 2 on; row 4 holds a score that is
    // not a number.
    Workbook book;
    book.setCell(2, 1, QStringLiteral("Кодов Первый Иванович"));
    book.setCell(2, 2, QStringLiteral("12,5"));
    book.setCell(3, 1, QStringLiteral("Рейтингова Бэла Ивановна"));
    book.setCell(3, 2, QStringLiteral("7,5"));
    book.setCell(4, 1, QStringLiteral("Рейтингов Андрей Олегович"));
    book.setCell(4, 2, QStringLiteral("много"));
    // Saved under the test's base folder, which the file dialog is expected to open in.
    const QString path = m_testMode->baseDir.filePath(QStringLiteral("баллы.xlsx"));
    QVERIFY(book.save(path));

    TFormCreateRatingFinal window(m_dataModule.get());
    choose(window.olympiads(), openOlympiad);
    // Only class 9 shown: the girl of class 10 is not found.
    child<QCheckBox>(&window, "CheckBox10")->setChecked(false);
    // Queued as the answer to the next file dialog.
    m_testMode->files.answers << path;
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn5"), Qt::LeftButton);
    // Exactly one file request, with this caption and starting folder.
    QCOMPARE(m_testMode->files.requests.size(), 1);
    QCOMPARE(m_testMode->files.requests.constFirst().caption, QStringLiteral("Выберите файл MS Excel с результатами олимпиады"));
    QCOMPARE(QDir(m_testMode->files.requests.constFirst().folder), QDir(m_testMode->baseDir.path()));
    // Before the import the window shows one message with the required format.
    const QStringList info = m_testMode->messages.texts(Kind::Information);
    QCOMPARE(info.size(), 1);
    QVERIFY(info.at(0).startsWith(QStringLiteral("Для успешной загрузки файл Excel должен содержать минимум два столбца:")));
    // One score cannot be read: nothing is written, the bad row and the name not found are
    // listed, and the import is reported as the failure it is.
    QCOMPARE(m_testMode->messages.texts(Kind::Error),
             QStringList{QStringLiteral("Ошибка импорта\n\rРезультаты не загружены: в файле есть баллы, которые не удалось "
                                        "прочитать. Балл записывается числом, дробная часть отделяется запятой (например, "
                                        "12,5). Исправьте баллы и загрузите файл снова.\n\r"
                                        "\"Рейтингов Андрей Олегович\" (строка 4): балл \"много\"\n\r"
                                        "Не найдены участник(и):\n\r\"Рейтингова Бэла Ивановна\" (строка 3)\n\r"
                                        "Записано результатов: 0.\n\r"
                                        "Список читается со 2-й строки первого листа: в столбце A — Фамилия Имя Отчество "
                                        "(точно как в списке окна), в столбце B — балл.")});
    // IFNULL shows '-' for each empty result: "-,-,-" means nothing was written.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(result,'-') ORDER BY id) FROM tav_application WHERE "
                                   "educationlListID=%1").arg(openOlympiad)),
             QStringLiteral("-,-,-"));

    // The corrected file loads in one go.
    book.setCell(4, 2, QStringLiteral("9"));
    QVERIFY(book.save(path));
    m_testMode->messages.clear();
    // A new answer is queued because the first was used.
    m_testMode->files.answers << path;
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn5"), Qt::LeftButton);
    // The second information message holds the summary; value(1) yields an empty string if there
    // is none, so the comparison fails instead of crashing.
    QCOMPARE(m_testMode->messages.texts(Kind::Information).value(1),
             QStringLiteral("Не найдены участник(и):\n\r\"Рейтингова Бэла Ивановна\" (строка 3)\n\rЗаписано результатов: 2."));
    QVERIFY(m_testMode->messages.texts(Kind::Error).isEmpty());
    // In id order: 57 gets 12.5, 981001 gets 9, the class-10 girl stays empty.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(result,'-') ORDER BY id) FROM tav_application WHERE "
                                   "educationlListID=%1").arg(openOlympiad)),
             QStringLiteral("12.5,9,-"));
    // The grid is reread after the import and shows 12.5 on its first row.
    QCOMPARE(window.model()->fieldValue(0, QStringLiteral("result")).toDouble(), 12.5);
}

// Exports the participant list for the open olympiad and checks its 22 columns for a pupil without
// additional data and one with full data.
void SchoolStageWindowsTest::participantListsReport()
{
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(openOlympiad));
    // 981004 has the highest score but belongs to school 15 and must not be listed.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,classStudy,classPart,result,"
                       "statusparticipantID) VALUES (57,%1,1,6,4,9,9,16.5,5),(981001,%1,1,6,4,9,9,3,2),"
                       "(981004,%1,1,6,4,9,9,30,5)").arg(openOlympiad));
    // Birthday, citizenship, SNILS, e-mail and phone for pupil 57 only.
    sql(QStringLiteral("UPDATE tav_users4add SET birthday='2011-03-04', citizenship='РФ', snils='123-456-789 00' WHERE usersID=57"));
    sql(QStringLiteral("UPDATE tav_users SET email='kodov@p.ru', phone='+7 57' WHERE id=57"));
    // Rating has no additional data: a list sent to the organisers must not claim he has no
    // health limitations (or a sex); his cells stay empty.
    sql(QStringLiteral("UPDATE tav_users4add SET usersID=-981001 WHERE usersID=981001"));
    // The guard puts the row back when the function returns, including when a QCOMPARE fails and
    // returns early.
    auto restore = qScopeGuard([this] { sql(QStringLiteral("UPDATE tav_users4add SET usersID=981001 WHERE usersID=-981001")); });
    TFormStatistic7M window(m_dataModule.get());
    m_testMode->messages.clear();
    // With no olympiad ticked, the export is refused with an information message.
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(m_testMode->messages.texts(Kind::Information), QStringList{QStringLiteral("Один из параметров не определен")});
    // Each olympiad's box is named "checkOlymp_" followed by its id.
    child<QCheckBox>(&window, qPrintable(QStringLiteral("checkOlymp_%1").arg(openOlympiad)))->setChecked(true);
    QTest::mouseClick(child<QPushButton>(&window, "BitBtn4"), Qt::LeftButton);
    QCOMPARE(QFileInfo(window.lastExport()).fileName(), QStringLiteral("(0) Участники 05.10.2026.xlsx"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.lastExport()), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\"\nОО: МБОУ «СОШ № 1 г. Красноборска»"));
    // Both title cells hold two lines and their rows are 40 high.
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Участники всероссийской олимпиады школьников\nЭтап: Школьный. Учебный год: 2026-2027"));
    QCOMPARE(sheet.rowHeight(2), 40.0);
    QCOMPARE(sheet.rowHeight(3), 40.0);
    // The merge spans 22 columns, A to V.
    QCOMPARE(sheet.merges().at(0).toString(), QStringLiteral("A1:V1"));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("№ п/п"));
    QCOMPARE(sheet.cell(4, 19), QStringLiteral("Tелефон участника"));
    QCOMPARE(sheet.cell(4, 22), QStringLiteral("Tелефон наставника"));
    QCOMPARE(sheet.columnWidth(9), 30.0);
    QCOMPARE(sheet.columnWidth(22), 20.0);
    // Each pupil once (ordered by result), the pupil without mentor too; not the other school's.
    QCOMPARE(sheet.rowCount(), 6);
    const QString school = scalar(QStringLiteral("SELECT fullname FROM tav_schools WHERE id=12"));
    const QString address = scalar(QStringLiteral("SELECT adress FROM tav_schools WHERE id=12"));
    const QString area = scalar(QStringLiteral("SELECT name FROM tav_areas WHERE id=4"));
    // Sorted by result, 3 comes before 16.5. Gender, birthday, citizenship and health cells stay
    // empty for the pupil whose additional row is hidden.
    const QStringList first = {QStringLiteral("1"), QStringLiteral("Рейтингов"), QStringLiteral("Андрей"), QStringLiteral("Олегович"),
                               {}, {}, {}, {}, school, QStringLiteral("9"),
                               QStringLiteral("Участник школьного этапа"), QStringLiteral("3"), area,
                               QStringLiteral("Тестовая олимпиада"), {}, address, QStringLiteral("9"), {}, {}, {}, {}, {}};
    const QStringList second = {QStringLiteral("2"), QStringLiteral("Кодов"), QStringLiteral("Первый"), QStringLiteral("Иванович"),
                                QStringLiteral("М"), QStringLiteral("04.03.2011"), QStringLiteral("РФ"), QStringLiteral("Не имеются"),
                                school, QStringLiteral("9"), QStringLiteral("Победитель школьного этапа"), QStringLiteral("16.5"),
                                area, QStringLiteral("Тестовая олимпиада"), QStringLiteral("123-456-789 00"), address,
                                QStringLiteral("9"), QStringLiteral("kodov@p.ru"), QStringLiteral("+7 57"),
                                QStringLiteral("Наставников Олег Олегович\nВторой Наставник"), QStringLiteral("o@m.ru\n"),
                                QStringLiteral("111\n222")};
    for (int c = 0; c < 22; ++c) {
        QCOMPARE(sheet.cell(5, c + 1), first.at(c));
        QCOMPARE(sheet.cell(6, c + 1), second.at(c));
    }
    // These six columns are centred on the data row; column B is left at the default and aligned
    // to the top.
    for (const int column : {1, 5, 7, 10, 12, 17})
        QCOMPARE(sheet.cellStyle(6, column).horizontal, QStringLiteral("center"));
    QCOMPARE(sheet.cellStyle(6, 2).horizontal, QString());
    QCOMPARE(sheet.cellStyle(6, 2).vertical, QStringLiteral("top"));
    QVERIFY(sheet.cellStyle(6, 22).thinBorders);
    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(window.lastExport());
    // Number, class, score and the second class column are number cells, and the score keeps 16.5.
    for (const char *cell : {"A6", "J6", "L6", "Q6"})
        QVERIFY2(kinds.value(QLatin1String(cell)).kind == QLatin1String("n"), cell);
    QCOMPARE(kinds.value(QStringLiteral("L6")).value.toDouble(), 16.5);
}

// Creates the application and runs the slots in the order declared; rows written by one test, such
// as the expert of expertsToggleAndExport, stay for those after it.
QTEST_MAIN(SchoolStageWindowsTest)
#include "tst_schoolstagewindows.moc"
