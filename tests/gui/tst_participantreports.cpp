/*
 * Tests the applied and not-applied participant lists and the success-dynamics report against one
 * database, built in initTestCase with school 99 and five pupils whose applications and olympiad
 * results are fixed. initTestCase must run first: it fills the database, connects the shared data
 * module and sets the user and school the forms read. init gives each test a fresh TestMode, whose
 * base folder receives the exported workbooks and whose recorded messages the refusals are checked
 * against. The success report's width is always 6 fixed columns plus 3 stage columns for every
 * year and every ticked olympiad, and tests that add rows for wider reports delete them at their
 * end.
 */
#include "TestMode.h"
#include "TestServer.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"
#include "export/XlsxReader.h"
#include "participants/SearchPanels.h"
#include "participants/SuccessDynamics.h"
#include "participants/UnitParticipantApp.h"
#include "participants/UnitPrizeWinner01.h"
#include "ui/GridModel.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Kind = MessageSink::Kind;

// The applied / not-applied lists and the success report, over a school of the test's own
// (school 99) with pupils whose histories are known.
class ParticipantReportsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void appliedListsAndWorkbooks();
    void successReportEdgeCases();
    void successReportMatchesPerCellStatements();
    void successReportPastColumnZZ();
    void successReportRefusals();
    void successStatementsRunWithOnlyFullGroupBy();

private:
    void sql(const QString &text);
    QString scalar(const QString &text);
    // Untick every olympiad, then tick only the given ids, so boxes from an earlier call never
    // linger; an id with no box fails the test and names the id.
    void tick(TFormPrizeWinner01 &window, const QList<int> &ids);
    // Compares cell text, sizes and the number of merged ranges only; styles and the content of
    // the merges are not checked.
    static void compareWorkbooks(const Workbook &expected, const QString &path);

    // Replaced by init before every test, so each test starts with no recorded messages and an
    // empty export folder.
    std::unique_ptr<TestMode> m_testMode;
    // One connection shared by all tests; its userID and schoolID decide whose lists and reports
    // the forms build.
    std::unique_ptr<TDataSC> m_dataModule;
};

void ParticipantReportsTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_partreports"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_partreports")));
    // Every later test relies on this Internet connection; if it fails, the case stops here.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    // School 99 is the fixture's own school, so only the five pupils inserted below appear in the
    // lists.
    m_dataModule->schoolID = 99;
    // Only the fixture's applications count: the years of the report are those with applications.
    sql(QStringLiteral("DELETE FROM tav_application"));
    // The full name is what the success report prints in its school column; the short name goes
    // into the list headers.
    sql(QStringLiteral("INSERT INTO tav_schools (id, area_id, name, fullname, isActive) VALUES "
                       "(99, 4, 'Тестовая школа', 'Полное имя тестовой школы', 1)"));
    // isActive 0 on 990004 is what keeps its year-5 application out of the applied list and keeps
    // it off the not-applied list.
    sql(QStringLiteral("INSERT INTO tav_users (id, roleID, surname, name, patronymic, areaID, schoolID, isActive) VALUES "
                       "(990001,4,'Альфа','Анна','Ивановна',4,99,1),"
                       "(990002,4,'Бета','Борис',NULL,4,99,1),"
                       "(990003,4,'Гамма','Галина','Петровна',4,99,1),"
                       "(990004,4,'Дельта','Денис','Олегович',4,99,0),"
                       "(990005,4,'Эпсилон','Ева','Юрьевна',4,99,1)"));
    // classStudy comes from here: the not-applied sheet shows 7 for the pupil 990003.
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID, classStudy) VALUES "
                       "(990001,8),(990002,9),(990003,7),(990004,8),(990005,10)"));
    // Applied in year 5: Альфа for three olympiads, Бета for one; Гамма and Эпсилон for none,
    // Дельта is blocked. In year 4 only Гамма applied.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID, educationListID, periodsID, classPart) VALUES "
                       "(990001,3,5,8),(990001,5,5,8),(990001,12,5,8),(990002,12,5,9),(990004,12,5,8),(990003,3,4,6)"));
    // Histories: Альфа prize-winner (11) at the municipal stage of year 3 and winner (5) at the
    // school stage of year 4, in biology (3); Бета took part (2) only; Гамма was winner (6) of
    // informatics (5) in two municipalities (areas 4 and 3) in year 5.
    sql(QStringLiteral("INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID, areaID, statusparticipantID) VALUES "
                       "(990001,3,2,3,4,11),(990001,3,1,4,4,5),(990001,3,1,3,4,2),"
                       "(990002,3,1,4,4,2),"
                       "(990003,5,2,5,4,6),(990003,5,3,5,3,12)"));
}

void ParticipantReportsTest::init()
{
    // The old TestMode is destroyed before the new one is made, so the two never exist at once.
    m_testMode.reset();
    m_testMode = std::make_unique<TestMode>();
}

void ParticipantReportsTest::sql(const QString &text)
{
    // QVERIFY in a helper returns only from the helper: a failed statement marks the test failed,
    // but the calling test goes on.
    QVERIFY(TestServer::exec(QStringLiteral("olimp_partreports"), text));
}

QString ParticipantReportsTest::scalar(const QString &text)
{
    return TestServer::scalar(QStringLiteral("olimp_partreports"), text);
}

void ParticipantReportsTest::appliedListsAndWorkbooks()
{
    TFormParticipantApp applied(m_dataModule.get());
    // Year 6 is preset, and nothing was applied for in year 6, so the list starts empty.
    QCOMPARE(applied.periods()->currentKeyInt(), 6); // the active year is preset
    QCOMPARE(applied.model()->rowCount(), 0);
    applied.periods()->setCurrentKey(5);
    applied.readData();
    // Four rows: Альфа's three olympiads plus Бета's one; the inactive pupil's application is left
    // out.
    QCOMPARE(applied.model()->rowCount(), 4);
    QCOMPARE(applied.model()->fieldValue(0, QStringLiteral("FIO")).toString(), QStringLiteral("Альфа Анна Ивановна"));
    // Without a patronymic the name still shows.
    QCOMPARE(applied.model()->fieldValue(3, QStringLiteral("FIO")).toString(), QStringLiteral("Бета Борис"));

    TFormParticipantNoApp notApplied(m_dataModule.get());
    notApplied.periods()->setCurrentKey(5);
    notApplied.readData();
    QStringList names;
    for (int row = 0; row < notApplied.model()->rowCount(); ++row)
        names << notApplied.model()->fieldValue(row, QStringLiteral("FIO")).toString();
    // Гамма applied only in year 4, so in year 5 it counts as not applied, beside Эпсилон who
    // never applied.
    QCOMPARE(names, (QStringList{"Гамма Галина Петровна", "Эпсилон Ева Юрьевна"}));

    // Exports land under the test's base folder, and each file name begins with a counter in
    // parentheses: (0) for the first export of a list, (1) for the second.
    const QString folder = QDir(m_testMode->baseDir.path()).filePath(QStringLiteral("Списки/"));
    // Clicking BitBtn2 writes the shown rows to a workbook with no further question.
    QTest::mouseClick(applied.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    XlsxReader sheet;
    QVERIFY2(sheet.open(folder + QStringLiteral("(0) Подавшие заявки 05.10.2026.xlsx")), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: Тестовая школа"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Подавшие заявки для участия в олимпиадах\nУчебный год: 2025-2026"));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("Класс"));
    QCOMPARE(sheet.cell(4, 2), QStringLiteral("ФИО кандидата"));
    QCOMPARE(sheet.cell(4, 3), QStringLiteral("Олимпиада"));
    // Eight rows: four header rows, then the four data rows 5 to 8 in the model's order.
    QCOMPARE(sheet.rowCount(), 8);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(sheet.cell(5 + row, 1), applied.model()->fieldValue(row, QStringLiteral("classStudy")).toString());
        QCOMPARE(sheet.cell(5 + row, 2), applied.model()->fieldValue(row, QStringLiteral("FIO")).toString());
        QCOMPARE(sheet.cell(5 + row, 3), applied.model()->fieldValue(row, QStringLiteral("nameEdu")).toString());
        QCOMPARE(sheet.cellStyle(5 + row, 2).fillRgb, QString());
    }
    QCOMPARE(sheet.columnWidth(2), 50.0);
    QCOMPARE(sheet.rowHeight(3), 40.0);
    // Row 8 is the last data row, so the borders reach the end of the data.
    QVERIFY(sheet.cellStyle(4, 3).bold && sheet.cellStyle(8, 3).thinBorders);
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));

    QTest::mouseClick(notApplied.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY2(sheet.open(folder + QStringLiteral("(0) Не подавшие заявки 05.10.2026.xlsx")), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Не подавшие заявки для участия в олимпиадах\nУчебный год: 2025-2026"));
    // Two columns only: the not-applied list has no olympiad column.
    QCOMPARE(sheet.columnCount(), 2);
    QCOMPARE(sheet.cell(5, 1), QStringLiteral("7"));
    QCOMPARE(sheet.cell(5, 2), QStringLiteral("Гамма Галина Петровна"));
    QCOMPARE(sheet.cell(6, 2), QStringLiteral("Эпсилон Ева Юрьевна"));
    QCOMPARE(sheet.columnWidth(2), 60.0);

    // An empty list is exported with its header rows only.
    applied.periods()->setCurrentKey(2);
    // No application refers to year 2, so the model is empty.
    applied.readData();
    QCOMPARE(applied.model()->rowCount(), 0);
    QTest::mouseClick(applied.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    // The counter is now (1) because this list was already exported once in this test.
    QVERIFY2(sheet.open(folder + QStringLiteral("(1) Подавшие заявки 05.10.2026.xlsx")), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.rowCount(), 4);
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Подавшие заявки для участия в олимпиадах\nУчебный год: 2022-2023"));
}

void ParticipantReportsTest::tick(TFormPrizeWinner01 &window, const QList<int> &ids)
{
    // Without this reset, ticking {5, 3} after {3} would keep 3 from the earlier call, and any
    // other id still ticked would widen the report.
    window.olympiads()->setAllTicked(false);
    for (const int id : ids) {
        QCheckBox *box = window.olympiads()->box(id);
        QVERIFY2(box, qPrintable(QString::number(id)));
        box->setChecked(true);
    }
}

void ParticipantReportsTest::successReportEdgeCases()
{
    TFormPrizeWinner01 window(m_dataModule.get());
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("checkOlymp_3")));
    // Box 25 must be absent: a second tour is not offered as an olympiad.
    QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("checkOlymp_25"))); // second tour
    tick(window, {3});
    // reportClick returns true once the workbook is saved; savedPath then names it.
    QVERIFY(window.reportClick());
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.savedPath()), qPrintable(sheet.errorString()));
    QVERIFY(window.savedPath().contains(QStringLiteral("/Статистика/(0) Динамика успеха05.10.2026.xlsx")));
    // Years 3, 4 and 5 have applications: one olympiad gives the last column 6 + 3 x 1 x 3 = 15 (O).
    QCOMPARE(sheet.columnCount(), 15);
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\""));
    QCOMPARE(sheet.cell(4, 7), QStringLiteral("Учебный год: 2023-2024"));
    QCOMPARE(sheet.cell(4, 10), QStringLiteral("Учебный год: 2024-2025"));
    QCOMPARE(sheet.cell(4, 13), QStringLiteral("Учебный год: 2025-2026"));
    QCOMPARE(sheet.cell(5, 7), QStringLiteral("Биология"));
    QCOMPARE(sheet.cell(6, 8), QStringLiteral("Муниципальный"));
    // Only Альфа: Бета took part without a place, Гамма's places are in another olympiad.
    QCOMPARE(sheet.rowCount(), 7);
    const QString other = SuccessDynamics::otherText;
    // Each olympiad's stage column is 6 + (year index × olympiads + olympiad index) × 3 + stage:
    // year 3 municipal (stage 2) is 6 + 0 + 2 = 8, year 4 school (stage 1) is 6 + 3 + 1 = 10.
    const QStringList expected = {"1", "Альфа", "Анна", "Ивановна", "Красноборский муниципальный округ",
                                  "Полное имя тестовой школы", other, "Призер", other, "Победитель", other, other,
                                  other, other, other};
    for (int column = 1; column <= 15; ++column)
        QCOMPARE(sheet.cell(7, column), expected.at(column - 1));
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));
    QVERIFY(sheet.cellStyle(4, 7).bold && !sheet.cellStyle(6, 8).bold);
    QVERIFY(sheet.cellStyle(7, 15).thinBorders && sheet.cellStyle(7, 15).wrap);
    QCOMPARE(sheet.cellStyle(7, 9).vertical, QStringLiteral("top"));
    QCOMPARE(sheet.columnWidth(6), 33.0);
    QCOMPARE(sheet.columnWidth(15), 20.0);
    // The year header spans its three stage columns, the first header column spans rows 4 to 6,
    // and the title spans the whole width.
    QVERIFY(sheet.merges().contains(SheetRange(4, 7, 4, 9)));
    QVERIFY(sheet.merges().contains(SheetRange(4, 1, 6, 1)));
    QVERIFY(sheet.merges().contains(SheetRange(1, 1, 1, 15)));

    // A pupil placed in two municipalities is listed once per municipality.
    tick(window, {5, 3});
    QVERIFY(window.reportClick());
    QVERIFY2(sheet.open(window.savedPath()), qPrintable(sheet.errorString()));
    // Two olympiads over three years: 24 columns.
    QCOMPARE(sheet.columnCount(), 6 + 3 * 2 * 3);
    // Альфа plus Гамма twice, once for area 4 and once for area 3.
    QCOMPARE(sheet.rowCount(), 9);
    QStringList pupils;
    for (int row = 7; row <= 9; ++row)
        pupils << sheet.cell(row, 2) + QLatin1Char('/') + sheet.cell(row, 5);
    QCOMPARE(pupils, (QStringList{"Альфа/Красноборский муниципальный округ", "Гамма/Красноборский муниципальный округ",
                                  "Гамма/Березовский муниципальный округ"}));
    // Olympiads in ascending id: biology (3) then informatics (5); Гамма's year-5 informatics
    // group is the last three columns: municipal winner (6), regional prize-winner (12).
    QCOMPARE(sheet.cell(5, 22), QStringLiteral("Информатика"));
    QCOMPARE(sheet.cell(8, 22), other);
    QCOMPARE(sheet.cell(8, 23), QStringLiteral("Победитель"));
    QCOMPARE(sheet.cell(8, 24), QStringLiteral("Призер"));
}

void ParticipantReportsTest::compareWorkbooks(const Workbook &expected, const QString &path)
{
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.rowCount(), expected.rowCount());
    QCOMPARE(sheet.columnCount(), expected.columnCount());
    for (int row = 1; row <= expected.rowCount(); ++row) {
        for (int column = 1; column <= expected.columnCount(); ++column)
            QCOMPARE(sheet.cell(row, column), expected.cell(row, column));
    }
    QCOMPARE(sheet.merges().size(), expected.merges().size());
}

void ParticipantReportsTest::successReportMatchesPerCellStatements()
{
    // The plain way: one statement per pupil, year, olympiad and stage.
    SuccessDynamics perCell(*m_dataModule, SuccessDynamics::Lookup::PerCell);
    // The reference is read the slow way, one statement per cell, for biology, informatics and
    // olympiad 12.
    perCell.readFrame({3, 5, 12});
    perCell.readPupils();
    SheetExporter plain(perCell.layout());
    // Builds the expected workbook in memory from the per-cell rows.
    plain.build(int(perCell.pupils().size()), perCell.rows());

    int statements = 0;
    // The hook counts every statement the data module runs; the count is zeroed just before the
    // click, so opening the window is not counted.
    m_dataModule->setStatementHook([&statements](const QString &) { ++statements; });
    TFormPrizeWinner01 window(m_dataModule.get());
    tick(window, {12, 5, 3});
    statements = 0;
    QVERIFY(window.reportClick());
    m_dataModule->setStatementHook({});
    // However many cells there are, the report must use at most four statements and still give the
    // same cells and merges as the per-cell way.
    QVERIFY2(statements <= 4, qPrintable(QString::number(statements)));
    compareWorkbooks(plain.workbook(), window.savedPath());
}

void ParticipantReportsTest::successReportPastColumnZZ()
{
    // 80 more olympiads: 6 + 3 x 82 x 3 = 744 columns, past ZZ (702).
    sql(QStringLiteral("INSERT INTO tav_educationallist (id, nameEdu, isActive, permissionDiplom) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                       "SELECT 500 + i, concat('Олимпиада номер ', REPLACE(CAST(1000 + i AS CHAR), '2', 'Д')), 1, 1 FROM n"));
    sql(QStringLiteral("INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID, areaID, statusparticipantID) "
                       "VALUES (990005, 580, 3, 5, 4, 7)"));
    TFormPrizeWinner01 window(m_dataModule.get());
    window.olympiads()->setAllTicked(false);
    QList<int> ids = {3, 5};
    for (int i = 1; i <= 80; ++i)
        ids << 500 + i;
    tick(window, ids);
    QVERIFY(window.reportClick());
    XlsxReader sheet;
    QVERIFY2(sheet.open(window.savedPath()), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.columnCount(), 744);
    // The last group: year 5, olympiad 580, stage 3 in the last column.
    QCOMPARE(sheet.cell(4, 6 + 2 * 3 * 82 + 1), QStringLiteral("Учебный год: 2025-2026"));
    QCOMPARE(sheet.cell(5, 742), QStringLiteral("Олимпиада номер 1080"));
    QCOMPARE(sheet.cell(6, 744), QStringLiteral("Региональный"));
    int row = 0;
    // The pupil's row is found by surname, so the check does not depend on row order.
    for (int r = 7; r <= sheet.rowCount(); ++r) {
        if (sheet.cell(r, 2) == QStringLiteral("Эпсилон"))
            row = r;
    }
    QVERIFY(row > 0);
    QCOMPARE(sheet.cell(row, 744), QStringLiteral("Победитель"));
    QCOMPARE(sheet.cell(row, 743), SuccessDynamics::otherText);
    QVERIFY(sheet.cellStyle(row, 744).thinBorders);
    // Removing the extra olympiads and applications leaves the fixture as the later tests expect.
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID > 500"));
    sql(QStringLiteral("DELETE FROM tav_educationallist WHERE id > 500"));
}

void ParticipantReportsTest::successReportRefusals()
{
    TFormPrizeWinner01 window(m_dataModule.get());
    window.olympiads()->setAllTicked(false);
    // With no olympiad ticked the report is refused, and only an information message is shown.
    QVERIFY(!window.reportClick());
    QCOMPARE(m_testMode->messages.texts(Kind::Information), QStringList{QStringLiteral("Один из параметров не определен")});

    // More years and olympiads than a sheet has columns: 6 + 3 x 24 x 228 > 16384.
    sql(QStringLiteral("INSERT INTO tav_periods (id, name, active) "
                       "WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 1 FROM n WHERE i < 230) "
                       "SELECT i, concat('Год ', i), 0 FROM n"));
    sql(QStringLiteral("INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID, areaID, statusparticipantID) "
                       "VALUES (990005, 3, 1, 230, 4, 2)"));
    window.olympiads()->setAllTicked(true);
    m_testMode->messages.clear();
    QVERIFY(!window.reportClick());
    // 3LL keeps the product in 64 bits; the expected warning names the same count the report
    // computed.
    const qint64 columns = 6 + 3LL * window.olympiads()->boxes().size() * 228;
    QCOMPARE(m_testMode->messages.texts(Kind::Warning), QStringList{SuccessDynamics::tooWideText(columns)});
    // A refused report writes nothing, not even its folder.
    QVERIFY(!QDir(m_testMode->baseDir.path()).exists(QStringLiteral("Статистика")));
    sql(QStringLiteral("DELETE FROM tav_application WHERE periodID > 6"));
    sql(QStringLiteral("DELETE FROM tav_periods WHERE id > 6"));
}

void ParticipantReportsTest::successStatementsRunWithOnlyFullGroupBy()
{
    // Under ONLY_FULL_GROUP_BY any grouped statement that selects a column it does not group or
    // aggregate fails, so the report's statements must be written to pass it.
    sql(QStringLiteral("SET SESSION sql_mode = 'ONLY_FULL_GROUP_BY,STRICT_ALL_TABLES'"));
    SuccessDynamics report(*m_dataModule);
    report.readFrame({3, 5});
    report.readPupils();
    // Three rows: Альфа, then Гамма once for each municipality; the periods are years 3, 4 and 5.
    QCOMPARE(int(report.pupils().size()), 3);
    QCOMPARE(int(report.periods().size()), 3);
    // The default mode is restored so the session's later statements run as before.
    sql(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
}

// QTEST_MAIN runs the private slots in their declared order, initTestCase first and init before
// each test.
QTEST_MAIN(ParticipantReportsTest)
#include "tst_participantreports.moc"
