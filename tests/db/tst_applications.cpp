/*
 * Exercises the municipal-stage application workflow against a test database.
 * MunicipalApplications commands enter pupils by passing score or by id, remove them, keep
 * maintainer records and set group details, and the results are checked with raw SQL through sql
 * and scalar. ApplicationReport is checked three ways: by reading its rows directly, by exporting
 * them with SheetExporter and reading the workbook back with XlsxReader and SheetCellKinds, and by
 * writing HTML pages that an external Python script parses to JSON. initTestCase must run first,
 * since it prepares the locale, the database, the acting coordinator, the base folder, today's
 * date and the shared pupils. init then restores the six test applications before each test.
 */
#include "SheetCellKinds.h"
#include "TestServer.h"
#include "applications/ApplicationReport.h"
#include "applications/MunicipalApplications.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"
#include "export/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "PrivateFilesCheck.h"

// The municipal-stage application against the real server: accompanying persons, entering by
// passing score, group details with all-or-nothing, and both forms as workbooks and pages.
class ApplicationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void passingScoreTwiceAndFromTwoSchools();
    void passingScoreParsing_data();
    void passingScoreParsing();
    void maintainerAddedActiveAndDeleteRefusedWhileInUse();
    void maintainerDatesOutOfOrderRefused();
    void groupDetailsForEveryApplicationOrRefused();
    void enterAllAndRemoveAll();
    void reportListsEveryPupilOnceInFixedOrder();
    void shortWorkbookReadBack();
    void fullWorkbookReadBack();
    void pagesParsedBack_data();
    void pagesParsedBack();
    void pageNamesNumberedAndEncoded();

private:
    void sql(const QString &text);
    QString scalar(const QString &text);
    QString xlsx(const ApplicationReport &report);

    // Owned by the test object and shared by every test; MunicipalApplications and
    // ApplicationReport take it by reference, so changes to userID or schoolID take effect on
    // their next call.
    std::unique_ptr<TDataSC> m_dataModule;
    // Set as the program's base directory in initTestCase, so the report folders and workbooks are
    // created inside it rather than in a real user folder.
    QTemporaryDir m_base;
    // Matches the id 950 written into tav_educationallist and into every test application, so
    // commands and reports given this id see only the test rows.
    static constexpr int event = 950;
    // A surname mixing markup, an ampersand, double quotes, Cyrillic and an emoji outside
    // windows-1251, used to check escaping in SQL, in the workbook and in the HTML page.
    static const QString trickyName;
};

const QString ApplicationsTest::trickyName = QStringLiteral("<script>&\"Кав\" 😀");

void ApplicationsTest::initTestCase()
{
    // Set before any report formats dates or numbers, so the tests see the same formatting as the
    // program.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // as the program sets it
    TestServer::createDatabase(QStringLiteral("olimp_applications"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_applications")));
    // QVERIFY in initTestCase aborts the whole test case on failure, so no test runs without a
    // working connection.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // Together with schoolID these are the identity the commands act under; school 12 holds pupils
    // 990001–990003 and 990005, while 990004 belongs to school 15.
    m_dataModule->userID = 101; // coordinator of school 12, area 4
    m_dataModule->schoolID = 12;
    // Today is fixed so the date part of every generated file name is predictable, e.g.
    // "_05.10.2026" in the workbook and page names below.
    AppEnvironment::setBaseDir(m_base.path());
    AppEnvironment::setToday(QDate(2026, 10, 5));
    // The passing score starts as NULL, so passingScoreTwiceAndFromTwoSchools can see that
    // applying a score stores it.
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,passingScore,ElementarySchool,isActive) VALUES "
                       "(950,'Тестовая олимпиада',NULL,0,1)"));
    // The tricky surname is spliced in with arg, and any single quote in it is doubled first so
    // the string literal remains valid SQL.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,phone,email,schoolID,areaID) VALUES "
                       "(990001,4,'Альфа','Анна','Ивановна','+7 900','a@t.ru',12,4),"
                       "(990002,4,'Бета','Борис',NULL,NULL,'b@t.ru',12,4),"
                       "(990003,4,'Гамма','Галина','Петровна',NULL,'g@t.ru',12,4),"
                       "(990004,4,'Дельта','Денис','Олегович',NULL,'d@t.ru',15,4),"
                       "(990005,4,'%1','Ян','Я',NULL,'e@t.ru',12,4)")
            .arg(QString(trickyName).replace(QLatin1Char('\''), QStringLiteral("''"))));
    // Additional data exists only for Alpha and Gamma; Beta and the tricky pupil have none, which
    // the reports count as incomplete and leave blank in the full form.
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,birthday,citizenship,gender,ovz) VALUES "
                       "(990001,9,'2011-03-04','РФ',1,1),(990003,9,'2011-05-06','РФ',0,0)"));
    // Two teachers prepared Alpha for the event: she is listed once, with both, one line each.
    sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,usersmentortypeID,surname,name,patronymic) VALUES "
                       "(990001,950,6,1,'Первый','Учитель','А'),(990001,950,6,2,'Второй','Учитель','Б')"));
}

void ApplicationsTest::init()
{
    // Removes every application of the five test pupils, including the municipal copies earlier
    // tests created, so each test starts from the same six rows.
    sql(QStringLiteral("DELETE FROM tav_application WHERE userID BETWEEN 990001 AND 990005"));
    // Undoes the score a previous applyPassingScore stored, so the stored value is checked afresh.
    sql(QStringLiteral("UPDATE tav_educationallist SET passingScore=NULL WHERE id=950"));
    // School stage of the active period; Gamma is already entered into the municipal stage.
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,areaID,koordID,actionareaID,"
                       "hotel,maintainerID,statusparticipantID,result,classStudy,classPart) VALUES "
                       "(980001,990001,950,1,6,4,101,NULL,0,146,2,50,9,10),"
                       "(980002,990002,950,1,6,4,101,NULL,0,146,2,30,9,9),"
                       "(980003,990003,950,1,6,4,101,NULL,0,146,2,45,9,9),"
                       "(980004,990004,950,1,6,4,102,NULL,0,146,2,60,9,9),"
                       "(980005,990005,950,1,6,4,101,NULL,0,146,2,41,9,9),"
                       "(980013,990003,950,2,6,4,101,4,1,2,4,0,9,9)"));
}

// Each call opens a query on the admin connection; a failure records the driver error with the
// statement, but QVERIFY2 returns only from this helper, so the calling test keeps running.
void ApplicationsTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_applications")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text() + QStringLiteral(": ") + text));
}

// Returns the first column of the first row as text. A failed query or an empty result yields an
// "<error …>" string so comparisons fail visibly; an aggregate over no rows returns one NULL
// value, which becomes an empty string.
QString ApplicationsTest::scalar(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_applications")));
    if (!query.exec(text) || !query.next())
        return QStringLiteral("<error %1>").arg(query.lastError().text());
    return query.value(0).toString();
}

void ApplicationsTest::passingScoreTwiceAndFromTwoSchools()
{
    // With threshold 40 in school 12: Alpha 50 and the tricky pupil 41 qualify, Beta 30 does not,
    // and Gamma 45 already has a municipal application, so the count is 2; Delta 60 belongs to
    // school 15.
    MunicipalApplications applications(*m_dataModule);
    QCOMPARE(applications.applyPassingScore(event, 40), 2); // Alpha (50) and the tricky pupil (41)
    const QString entered = QStringLiteral("SELECT GROUP_CONCAT(userID ORDER BY userID) FROM tav_application "
                                           "WHERE educationlListID=950 AND levelolimpID=2 AND periodID=6");
    // Gamma's earlier row plus the two new copies give three pupils.
    QCOMPARE(scalar(entered), QStringLiteral("990001,990003,990005"));
    QCOMPARE(scalar(QStringLiteral("SELECT passingScore FROM tav_educationallist WHERE id=950")), QStringLiteral("40"));
    // The copy keeps the school-stage details and is marked as the command makes it.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(statusparticipantID,'/',result,'/',classStudy,'/',maintainerID) FROM tav_application "
                                   "WHERE userID=990001 AND levelolimpID=2")),
             QStringLiteral("4/0/9/146"));

    // Again: nothing new. Gamma's own application is untouched.
    QCOMPARE(applications.applyPassingScore(event, 40), 0);
    // Re-applying the same score finds everyone at or above 40 already entered, so the set is
    // unchanged.
    QCOMPARE(scalar(entered), QStringLiteral("990001,990003,990005"));
    // Gamma's own row keeps maintainer 2 rather than being overwritten with the school-stage
    // value.
    QCOMPARE(scalar(QStringLiteral("SELECT maintainerID FROM tav_application WHERE id=980013")), QStringLiteral("2"));

    // The other school's coordinator enters only his own pupil.
    m_dataModule->schoolID = 15;
    // Only schoolID changes, userID stays 101, yet Delta (60) is entered, so the count is 1.
    QCOMPARE(applications.applyPassingScore(event, 40), 1);
    // Restored before the next comparison, so a failure there cannot leave school 15 in place for
    // later tests.
    m_dataModule->schoolID = 12;
    QCOMPARE(scalar(entered), QStringLiteral("990001,990003,990004,990005"));
}

void ApplicationsTest::passingScoreParsing_data()
{
    // Each row gives the typed text, whether parseScore should accept it and, if so, the expected
    // value.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << QStringLiteral("45,5") << true << 45.5;
    // The program's format has a decimal comma: a point is refused, not guessed.
    QTest::newRow("point") << QStringLiteral(" 45.5 ") << false << 0.0;
    QTest::newRow("whole") << QStringLiteral("40") << true << 40.0;
    QTest::newRow("zero") << QStringLiteral("0") << true << 0.0;
    // Negative scores are refused, while zero in the row above is accepted.
    QTest::newRow("negative") << QStringLiteral("-5") << false << 0.0;
    QTest::newRow("text") << QStringLiteral("сорок") << false << 0.0;
    // A null QString stands for an empty field.
    QTest::newRow("empty") << QString() << false << 0.0;
    // Text that would change a query if pasted into SQL is refused as a number, so it never
    // reaches the database as a score.
    QTest::newRow("sql") << QStringLiteral("1 OR 1=1") << false << 0.0;
    // Although 1e308 is a representable double, the exponent form is refused.
    QTest::newRow("exponent") << QStringLiteral("1e308") << false << 0.0;
}

void ApplicationsTest::passingScoreParsing()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // parseScore is static and returns an optional; the expected value is compared only for
    // accepted input, so the value column of refused rows is never read.
    const auto parsed = MunicipalApplications::parseScore(typed);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void ApplicationsTest::maintainerAddedActiveAndDeleteRefusedWhileInUse()
{
    MunicipalApplications applications(*m_dataModule);
    // The area comes from the coordinator's user row, and addMaintainer stores it with the new
    // record (4 in the check below).
    QCOMPARE(applications.getAreaID(), 4);
    MunicipalApplications::Maintainer person;
    // Trimmed and capitalised on save: "  о'брайен-смит " is stored as "О'брайен-Смит", with a
    // capital after the hyphen but not after the apostrophe.
    person.surname = QStringLiteral("  о'брайен-смит ");
    // Markup in the name is stored as typed, neither escaped nor stripped.
    person.name = QStringLiteral("<b>Иван</b>");
    person.patronymic = QStringLiteral("Петрович");
    person.post = QStringLiteral("учитель & методист");
    person.educationalOrg = QStringLiteral("Школа \"№1\"");
    person.phone = QStringLiteral("8-900-000-00-00");
    person.hotel = 1;
    person.dateIn = QDate(2026, 11, 1);
    person.dateOut = QDate(2026, 11, 2);
    // A positive id means the row was created; it is active from the start (the final 1 in the
    // expected string).
    const int id = applications.addMaintainer(person);
    QVERIFY(id > 0);
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|',areaID,surname,name,post,educationalOrg,hotel,dateIn,isActive) "
                                   "FROM tav_maintainer WHERE id=%1").arg(id)),
             QStringLiteral("4|О'брайен-Смит|<b>Иван</b>|учитель & методист|Школа \"№1\"|1|2026-11-01|1"));

    // Toggling flips isActive from 1 to 0.
    applications.toggleMaintainer(id);
    QCOMPARE(scalar(QStringLiteral("SELECT isActive FROM tav_maintainer WHERE id=%1").arg(id)), QStringLiteral("0"));

    // Attaching the new maintainer to Gamma's municipal row makes it in use, so deletion must be
    // refused and the row kept.
    sql(QStringLiteral("UPDATE tav_application SET maintainerID=%1 WHERE id=980013").arg(id));
    QCOMPARE(applications.maintainerUse(id), 1);
    QVERIFY(!applications.deleteMaintainer(id));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_maintainer WHERE id=%1").arg(id)), QStringLiteral("1"));
    // Once the row points back to maintainer 2 the new maintainer is unused and deletion succeeds;
    // this also leaves 980013 as init expects it.
    sql(QStringLiteral("UPDATE tav_application SET maintainerID=2 WHERE id=980013"));
    QVERIFY(applications.deleteMaintainer(id));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_maintainer WHERE id=%1").arg(id)), QStringLiteral("0"));
}

void ApplicationsTest::maintainerDatesOutOfOrderRefused()
{
    MunicipalApplications applications(*m_dataModule);
    // Counted before, so it is visible that the refused add inserted nothing.
    const QString before = scalar(QStringLiteral("SELECT count(*) FROM tav_maintainer"));
    MunicipalApplications::Maintainer person;
    person.surname = QStringLiteral("Поздний");
    person.dateIn = QDate(2026, 11, 3);
    person.dateOut = QDate(2026, 11, 2);
    // Arrival on the 3rd after departure on the 2nd must throw AppError from both add and update.
    QVERIFY_THROWS_EXCEPTION(AppError, applications.addMaintainer(person));
    QVERIFY_THROWS_EXCEPTION(AppError, applications.updateMaintainer(2, person));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_maintainer")), before);
    // Maintainer 2 already exists in the test database; its surname is unchanged, so the refused
    // update wrote nothing.
    QCOMPARE(scalar(QStringLiteral("SELECT surname FROM tav_maintainer WHERE id=2")), QStringLiteral("Громов"));
}

void ApplicationsTest::groupDetailsForEveryApplicationOrRefused()
{
    MunicipalApplications applications(*m_dataModule);
    // Makes three municipal copies; Gamma's existing row is left out of the group by the query
    // below.
    applications.enterAll({980001, 980002, 980005});
    const QString ids = scalar(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM tav_application "
                                              "WHERE educationlListID=950 AND levelolimpID=2 AND userID<>990003"));
    QList<int> group;
    for (const QString &id : ids.split(QLatin1Char(',')))
        group << id.toInt();
    QCOMPARE(group.size(), 3);
    // Fields in the order the state string reads them: venue 7, hotel 1, arrival, departure,
    // maintainer 3.
    MunicipalApplications::Details details{7, 1, QDate(2026, 11, 24), QDate(2026, 11, 26), 3};
    const QString state = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/',actionareaID,hotel,dateIn,dateOut,maintainerID) ORDER BY id) "
                                         "FROM tav_application WHERE id IN (%1)").arg(ids);
    // Taken after entering, so the comparison shows the refused call touched none of the three new
    // rows.
    const QString before = scalar(state);

    // Departure before arrival: refused before anything is written.
    MunicipalApplications::Details late = details;
    // Departure on the 20th before arrival on the 24th makes the whole group invalid.
    late.dateOut = QDate(2026, 11, 20);
    QVERIFY_THROWS_EXCEPTION(AppError, applications.setDetails(group, late));
    QCOMPARE(scalar(state), before);

    // All three rows receive the same five values in one call.
    applications.setDetails(group, details);
    QCOMPARE(scalar(state), QStringLiteral("7/1/2026-11-24/2026-11-26/3,7/1/2026-11-24/2026-11-26/3,7/1/2026-11-24/2026-11-26/3"));
}

void ApplicationsTest::enterAllAndRemoveAll()
{
    MunicipalApplications applications(*m_dataModule);
    // In any order, one of them listed twice: each pupil is entered once.
    applications.enterAll({980002, 980001, 980002});
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(userID,':',statusparticipantID) ORDER BY userID) FROM tav_application "
                                   "WHERE educationlListID=950 AND levelolimpID=2")),
             QStringLiteral("990001:3,990002:3,990003:4"));
    const QString ids = scalar(QStringLiteral("SELECT GROUP_CONCAT(id) FROM tav_application WHERE educationlListID=950 AND levelolimpID=2"));
    QList<int> all;
    for (const QString &id : ids.split(QLatin1Char(',')))
        all << id.toInt();
    // A school-stage id among them is never removed by the municipal list's command.
    applications.removeAll(all + QList<int>{980001} + all);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=950 AND levelolimpID=2")),
             QStringLiteral("0"));
    // All five school-stage rows remain, including 980001, which was passed to removeAll.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_application WHERE educationlListID=950 AND levelolimpID=1")),
             QStringLiteral("5"));
}

void ApplicationsTest::reportListsEveryPupilOnceInFixedOrder()
{
    MunicipalApplications applications(*m_dataModule);
    // Together with Gamma's existing row this gives four municipal applications.
    applications.enterAll({980001, 980002, 980005});
    for (const auto form : {ApplicationReport::Form::Short, ApplicationReport::Form::Full}) {
        ApplicationReport report(*m_dataModule, form, event, QStringLiteral("Тестовая олимпиада"));
        const QList<QStringList> rows = report.rows();
        // Beta and the tricky pupil lack additional data, none but Gamma has a venue or a person.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(report.count(), 4);
        // Beta and the tricky pupil have no row in tav_users4add, giving 2.
        QCOMPARE(report.incompleteCount(), 2);
        // rows() has no running-number column; the short form puts one column before the surname,
        // the full form starts with it.
        const int surname = form == ApplicationReport::Form::Short ? 1 : 0;
        QStringList order;
        for (const QStringList &row : rows)
            order << row.at(surname);
        // The tricky surname, which starts with '<', is expected before the Cyrillic ones.
        QCOMPARE(order, (QStringList{trickyName, QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")}));
    }
    // All events: the same pupils, among the school's other applications.
    ApplicationReport all(*m_dataModule, ApplicationReport::Form::Short, 0, QString::fromUtf8(ApplicationReport::allEvents));
    const int total = scalar(QStringLiteral("SELECT count(*) FROM tav_application A JOIN tav_users B ON A.userID=B.id "
                                            "WHERE B.schoolID=12 AND B.roleID=4 AND A.levelolimpID=2 AND A.periodID=6")).toInt();
    QCOMPARE(all.count(), total);
    QCOMPARE(all.rows().size(), total);
    // An event without applications: nothing, and no incomplete warning.
    ApplicationReport none(*m_dataModule, ApplicationReport::Form::Full, 2, QStringLiteral("Астрономия"));
    // Clears event 2's municipal applications before rows() is called, so the report has none;
    // init does not restore them.
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=2 AND levelolimpID=2 AND periodID=6"));
    QCOMPARE(none.rows().size(), 0);
    // With no rows there are no incomplete ones either, so no warning count.
    QCOMPARE(none.incompleteCount(), 0);
}

QString ApplicationsTest::xlsx(const ApplicationReport &report)
{
    // The report folder under the base directory is created first, since the exporter saves into
    // it.
    QDir().mkpath(m_base.filePath(QString::fromUtf8(ApplicationReport::folder)));
    SheetExporter exporter(report.sheetLayout());
    // sheetRows turns the report's rows into the rows the exporter writes.
    exporter.build(ApplicationReport::sheetRows(report.rows()));
    QString path, error;
    // The error text is dropped; callers see failure as an empty path and check it with isEmpty.
    if (!exporter.save(&path, &error))
        return QString();
    return path;
}

void ApplicationsTest::shortWorkbookReadBack()
{
    MunicipalApplications applications(*m_dataModule);
    // Together with Gamma's existing row, the short report has two pupils.
    applications.enterAll({980001});
    ApplicationReport report(*m_dataModule, ApplicationReport::Form::Short, event, QStringLiteral("Тестовая олимпиада"));
    const QString path = xlsx(report);
    QVERIFY(!path.isEmpty());
    // "(0)" is the first free number, and the date comes from the fixed today.
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("(0)Краткая_заявка_(Тестовая олимпиада)_05.10.2026.xlsx"));
    QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("Заявки"));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\""));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Тестовая олимпиада. Краткая заявка на проживание (участие) в общеобразовательном мероприятии муниципального этапа."));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("Участник"));
    QCOMPARE(sheet.cell(4, 11), QStringLiteral("Сопровождающий"));
    QCOMPARE(sheet.cell(5, 7), QStringLiteral("Отметка о необходимости проживания участника в гостинице"));
    QCOMPARE(sheet.cell(5, 20), QStringLiteral("Дата отъезда сопровождающего"));
    // The three title rows span all 20 columns A:T, and row 4 splits into the participant block
    // A:J and the accompanying block K:T.
    for (const char *range : {"A1:T1", "A2:T2", "A3:T3", "A4:J4", "K4:T4"})
        QVERIFY2(sheet.merges().contains(SheetRange::parse(QString::fromLatin1(range))), range);
    // Some headings in row 5 are turned vertical (columns 7 and 14) while others stay horizontal
    // (column 8).
    QCOMPARE(sheet.cellStyle(5, 7).rotation, 90);
    QCOMPARE(sheet.cellStyle(5, 14).rotation, 90);
    QCOMPARE(sheet.cellStyle(5, 8).rotation, 0);
    QCOMPARE(sheet.rowHeight(5), 120.0);
    QCOMPARE(sheet.columnWidth(10), 14.0);
    // Rows: Alpha (no venue, no person) and Gamma, in surname order.
    QCOMPARE(sheet.cell(6, 1), QStringLiteral("1"));
    QCOMPARE(sheet.cell(6, 3), QStringLiteral("Альфа"));
    QCOMPARE(sheet.cell(6, 6), QString());
    // Alpha's copy has hotel 0 and no venue, shown as an empty cell and "Нет".
    QCOMPARE(sheet.cell(6, 7), QStringLiteral("Нет"));
    QCOMPARE(sheet.cell(6, 11), QStringLiteral("Не назначен")); // the placeholder person of new applications
    QCOMPARE(sheet.cell(7, 3), QStringLiteral("Гамма"));
    // Gamma's venue 4, hotel 1 and maintainer 2 come from row 980013; the venue name and the date
    // are read from the test database.
    QCOMPARE(sheet.cell(7, 6), QStringLiteral("Красноборский муниципальный округ"));
    QCOMPARE(sheet.cell(7, 7), QStringLiteral("Да"));
    QCOMPARE(sheet.cell(7, 11), QStringLiteral("Громов"));
    QCOMPARE(sheet.cell(7, 14), QStringLiteral("Да"));
    QCOMPARE(sheet.cell(7, 19), QStringLiteral("30.11.2026"));
    QCOMPARE(sheet.rowCount(), 7);
    // The fill marks the accompanying columns, including the heading in row 4, but not the
    // participant column 10 next to them.
    QCOMPARE(sheet.cellStyle(7, 11).fillRgb, QStringLiteral("F9FFB8"));
    QCOMPARE(sheet.cellStyle(4, 20).fillRgb, QStringLiteral("F9FFB8"));
    QCOMPARE(sheet.cellStyle(7, 10).fillRgb, QString());
    QVERIFY(sheet.cellStyle(7, 20).thinBorders);
    QVERIFY(sheet.cellStyle(5, 3).bold);
}

void ApplicationsTest::fullWorkbookReadBack()
{
    MunicipalApplications applications(*m_dataModule);
    // Alpha and the tricky pupil are entered; with Gamma this gives three rows.
    applications.enterAll({980001, 980005});
    ApplicationReport report(*m_dataModule, ApplicationReport::Form::Full, event, QStringLiteral("Тестовая олимпиада"));
    const QString path = xlsx(report);
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("(0)Полная_заявка_(Тестовая олимпиада)_")));
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    // 38 columns A:AL; row 4 splits into participant A:U (21), mentor V:AB (7) and accompanying
    // AC:AL (10).
    for (const char *range : {"A1:AL1", "A2:AL2", "A3:AL3", "A4:U4", "V4:AB4", "AC4:AL4"})
        QVERIFY2(sheet.merges().contains(SheetRange::parse(QString::fromLatin1(range))), range);
    QCOMPARE(sheet.cell(4, 22), QStringLiteral("Учитель (наставник), подготовивший участника"));
    QCOMPARE(sheet.cell(4, 29), QStringLiteral("Сопровождающий"));
    QCOMPARE(sheet.cell(5, 16), QStringLiteral("Класс, за который выступал"));
    QCOMPARE(sheet.cell(5, 38), QStringLiteral("Дата отъезда сопровождающего"));
    for (const int column : {7, 8, 10, 11, 12, 14, 16, 18, 32})
        QCOMPARE(sheet.cellStyle(5, column).rotation, 90);
    QCOMPARE(sheet.cellStyle(5, 9).rotation, 0);
    // Rows in surname order: the tricky pupil (no additional data), Alpha, Gamma.
    QCOMPARE(sheet.rowCount(), 8);
    QCOMPARE(sheet.cell(6, 2), trickyName);
    // The tricky pupil has no additional data, so gender and health cells are empty.
    QCOMPARE(sheet.cell(6, 5), QString());
    QCOMPARE(sheet.cell(6, 8), QString());
    QCOMPARE(sheet.cell(7, 2), QStringLiteral("Альфа"));
    // Alpha's gender 1 and health flag 1 from tav_users4add are shown as "М" and "Имеются", and
    // her birthday is in day.month.year form.
    QCOMPARE(sheet.cell(7, 5), QStringLiteral("М"));
    QCOMPARE(sheet.cell(7, 6), QStringLiteral("04.03.2011"));
    QCOMPARE(sheet.cell(7, 8), QStringLiteral("Имеются"));
    QCOMPARE(sheet.cell(7, 10), QStringLiteral("9"));
    QCOMPARE(sheet.cell(7, 16), QStringLiteral("10")); // the class she competes for
    QCOMPARE(sheet.cell(7, 17), QStringLiteral("Тестовая олимпиада"));
    // Both mentors in her one row, one line each; Gamma has none and her mentor cells are empty.
    QCOMPARE(sheet.cell(7, 22), scalar(QStringLiteral("SELECT namementor FROM tav_usersmentortype WHERE id=1")) + QLatin1Char('\n')
                                    + scalar(QStringLiteral("SELECT namementor FROM tav_usersmentortype WHERE id=2")));
    QCOMPARE(sheet.cell(7, 23), QStringLiteral("Первый\nВторой"));
    QCOMPARE(sheet.cell(7, 24), QStringLiteral("Учитель\nУчитель"));
    QCOMPARE(sheet.cell(7, 25), QStringLiteral("А\nБ"));
    // Gamma has no mentor rows in tav_usersmentor for this event, so the whole mentor block of her
    // row is empty.
    for (int column = 22; column <= 27; ++column)
        QCOMPARE(sheet.cell(8, column), QString());
    // Class, result and the class competed for are number cells.
    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(path);
    // SheetCellKinds reads the raw cell type, "n" for numbers, which XlsxReader's text values
    // cannot show; A is the running number.
    for (const char *cell : {"A7", "J7", "L7", "P7"})
        QVERIFY2(kinds.value(QLatin1String(cell)).kind == QLatin1String("n"), cell);
    QCOMPARE(kinds.value(QStringLiteral("J7")).value.toDouble(), 9.0);
    QCOMPARE(sheet.cell(8, 2), QStringLiteral("Гамма"));
    QCOMPARE(sheet.cell(8, 8), QStringLiteral("Не имеются"));
    QCOMPARE(sheet.cell(8, 29), QStringLiteral("Громов"));
    QCOMPARE(sheet.cell(8, 32), QStringLiteral("Да"));
    // Red and bold health limitations only where there are any.
    QCOMPARE(sheet.cellStyle(7, 8).fontColorRgb, QStringLiteral("FF0000"));
    QVERIFY(sheet.cellStyle(7, 8).bold);
    QCOMPARE(sheet.cellStyle(8, 8).fontColorRgb, QString());
    QVERIFY(!sheet.cellStyle(8, 8).bold);
    QCOMPARE(sheet.cellStyle(7, 9).fontSize, 8.0);
    QCOMPARE(sheet.cellStyle(7, 26).fontSize, 8.0);
    // In the full form the fill marks the mentor block, e.g. Gamma's empty mentor cell and the
    // mentor heading at column 28, not the accompanying column 29.
    QCOMPARE(sheet.cellStyle(8, 22).fillRgb, QStringLiteral("F9FFB8"));
    QCOMPARE(sheet.cellStyle(4, 28).fillRgb, QStringLiteral("F9FFB8"));
    QCOMPARE(sheet.cellStyle(8, 29).fillRgb, QString());
    QCOMPARE(sheet.cellStyle(7, 5).horizontal, QStringLiteral("center"));
    QCOMPARE(sheet.cellStyle(7, 2).vertical, QStringLiteral("top"));
    QVERIFY(sheet.cellStyle(7, 2).wrap);
    // The saved workbook opens with A5 selected.
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));
    QVERIFY(sheet.cellStyle(8, 38).thinBorders);
}

void ApplicationsTest::pagesParsedBack_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("short") << int(ApplicationReport::Form::Short);
    QTest::newRow("full") << int(ApplicationReport::Form::Full);
}

void ApplicationsTest::pagesParsedBack()
{
    QFETCH(int, form);
    // The data column holds the form as int and converts it back here.
    const auto which = ApplicationReport::Form(form);
    const bool isShort = which == ApplicationReport::Form::Short;
    MunicipalApplications applications(*m_dataModule);
    applications.enterAll({980001, 980005});
    // The title carries & and < so the page must escape it, and the parser must return it
    // unchanged.
    ApplicationReport report(*m_dataModule, which, event, QStringLiteral("Тестовая & <олимпиада>"));
    const QList<QStringList> rows = report.rows();
    QDir().mkpath(m_base.filePath(QStringLiteral("Заявки")));
    // freeHtmlName picks the first unused numbered name for this prefix and date in the folder.
    const QString path = ApplicationReport::freeHtmlName(m_base.filePath(QStringLiteral("Заявки")), report.filePrefix(),
                                                         QDate(2026, 10, 5));
    QString error;
    {
        // The umask is loosened only inside this block, so the mode check below shows writeHtml
        // itself restricts the file.
        const PrivateFilesCheck::OpenUmask openUmask;
        QVERIFY2(report.writeHtml(path, rows, &error), qPrintable(error));
    }
    QCOMPARE(PrivateFilesCheck::mode(path), 0600); // the user's alone, whatever the umask

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Lines end in CR LF, so after splitting on '\n' each line still ends in '\r'.
    QCOMPARE(lines.first(), QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r"));
    QCOMPARE(lines.at(2), QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r"));
    QVERIFY(bytes.endsWith("</table>\r\n</body>\r\n</form>\r\n</html>\r\n"));
    // The tricky surname's markup must be escaped, so its literal tag never appears in the bytes.
    QVERIFY(!bytes.contains("<script>"));
    QVERIFY(bytes.contains("&#128512;")); // the emoji, which windows-1251 cannot carry

    QProcess python;
    // The script path comes from KEVRAN_SOURCE_DIR, and the script prints the page as JSON with
    // title, rows and cell attributes.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KEVRAN_SOURCE_DIR "/tests/applications_html.py"), path});
    // Waits up to 60 seconds; on a non-zero exit the script's stderr becomes the failure message.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject page = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const QJsonArray parsed = page.value(QStringLiteral("rows")).toArray();
    QCOMPARE(page.value(QStringLiteral("title")).toString(),
             QStringLiteral("Экспертная оценка результатов образовательных мероприятий Зарьянской области"));
    // Three title rows and two heading rows come before the data rows, hence 5 + rows.size().
    QCOMPARE(parsed.size(), 5 + rows.size());
    QVERIFY(parsed.at(2).toArray().at(0).toString().startsWith(QStringLiteral("Тестовая & <олимпиада>. ")));
    // The block heading row has 2 cells in the short form (participant, accompanying) and 3 in the
    // full form (adding mentor).
    QCOMPARE(parsed.at(3).toArray().size(), isShort ? 2 : 3);
    QCOMPARE(parsed.at(4).toArray().size(), isShort ? 20 : 38);
    QCOMPARE(rows.size(), 3);
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = parsed.at(5 + r).toArray();
        QCOMPARE(cells.size(), isShort ? 20 : 38);
        // Each data row starts with a running number such as "1.", then the report values in
        // order; comparing them as parsed shows escaping round-trips, e.g. for the tricky surname.
        QCOMPARE(cells.at(0).toString(), QStringLiteral("%1.").arg(r + 1));
        for (int c = 0; c < rows.at(r).size(); ++c)
            QCOMPARE(cells.at(c + 1).toString(), rows.at(r).at(c));
    }
    // The values as typed, read through the parser; and against the database.
    const int surname = isShort ? 2 : 1; // cells after the running number
    QCOMPARE(parsed.at(5).toArray().at(surname).toString(), trickyName);
    QCOMPARE(parsed.at(6).toArray().at(surname).toString(),
             scalar(QStringLiteral("SELECT surname FROM tav_users WHERE id=990001")));
    if (!isShort) {
        // attrs is indexed like rows, so entry 6 is Alpha's data row and 21 her first mentor cell,
        // which carries the page's fill colour.
        const QJsonArray attrs = page.value(QStringLiteral("attrs")).toArray().at(6).toArray();
        QCOMPARE(parsed.at(6).toArray().at(7).toString(), QStringLiteral("Имеются"));
        QCOMPARE(parsed.at(6).toArray().at(15).toString(), QStringLiteral("10"));
        QCOMPARE(attrs.at(21).toObject().value(QStringLiteral("bgcolor")).toString(), QStringLiteral("FFFFCC"));
        // The expected fragment is encoded the same way as the file, so the bytes can be searched
        // directly.
        QVERIFY(bytes.contains(ApplicationReport::encodeWindows1251(QStringLiteral("<td><Font color=\"red\">Имеются</font></td>"))));
    }
}

void ApplicationsTest::pageNamesNumberedAndEncoded()
{
    // A fresh folder, so numbering starts from "(0)".
    QTemporaryDir folder;
    ApplicationReport report(*m_dataModule, ApplicationReport::Form::Short, event, QStringLiteral("Тестовая олимпиада"));
    const QString first = ApplicationReport::freeHtmlName(folder.path(), report.filePrefix(), QDate(2026, 10, 5));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("(0)Краткая_заявка_(Тестовая олимпиада)_05.10.2026.html"));
    QString error;
    // An empty list of rows still produces a complete page.
    QVERIFY(report.writeHtml(first, {}, &error));
    // The first name is now taken, so the next free one is "(1)".
    const QString second = ApplicationReport::freeHtmlName(folder.path(), report.filePrefix(), QDate(2026, 10, 5));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("(1)Краткая_заявка_(Тестовая олимпиада)_05.10.2026.html"));
    // Empty: head, three title rows and two heading rows only; nothing but the page is left.
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Three title rows and two heading rows, no data rows.
    QCOMPARE(file.readAll().count("<tr>"), 5);
    // Hidden files are listed too, so a temporary left over from writing would be counted.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A page that cannot be written leaves nothing behind.
    QVERIFY(!report.writeHtml(folder.filePath(QStringLiteral("нет/папки.html")), {}, &error));
    QVERIFY(!error.isEmpty());
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // The message contains no Latin letters, so it is in Russian throughout.
    QVERIFY2(!error.contains(latin), qPrintable(error)); // said in Russian
    // Characters in windows-1251 become single bytes; the emoji, which has no byte there, becomes
    // the numeric reference "&#128512;".
    QCOMPARE(ApplicationReport::encodeWindows1251(QStringLiteral("Ёж №1 — ok 😀")),
             QByteArray("\xA8\xE6 \xB9" "1 \x97 ok &#128512;"));
}

// Builds main with a QCoreApplication, runs initTestCase, then init before each test slot in
// declaration order.
QTEST_GUILESS_MAIN(ApplicationsTest)
#include "tst_applications.moc"
