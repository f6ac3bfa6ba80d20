/*
 * Exercises the school-data layer against a live test database: the school's requisites record,
 * the per-class pupil count store, class changes and the yearly transfer, and the per-class
 * mean-result statement. Each test function works through the data module created once in
 * initTestCase. The helpers sql and scalar bypass that module on an admin connection, to set up
 * rows and to read back what was really stored. init restores the test school before every
 * function, so each function can change pupils and records and the next still starts from the same
 * data. Expected values are compact strings built by scalar or pupilState and compared whole.
 */
#include "TestSchool.h"
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "school/ClassTransfer.h"
#include "school/SchoolRequisites.h"
#include "school/StudentSizeStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTest>

// The school's record, its pupil numbers, class changes and the class rating, on the real server.
class SchoolDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void requisitesRoundTripKeepsNulls();
    void requisitesOfSchoolWithoutKind();
    void requisitesCheck_data();
    void requisitesCheck();
    void countsSavedWithAndWithoutRow_data();
    void countsSavedWithAndWithoutRow();
    void countParsing_data();
    void countParsing();
    void promotionTwice();
    void groupChangeSetsCurrentYearOnly();
    void groupChangeIsAllOrNothing();
    void transferMovesEachPupilOnce();
    void bestClassMeansAndNumericOrder();

private:
    void sql(const QString &text);
    QString scalar(const QString &text);
    QString pupilState(); // class, activity and current/earlier application classes of the test school

    // Created once per run and shared by every test function; init reconnects it if the connection
    // has dropped.
    std::unique_ptr<TDataSC> m_dataModule;
    // The SQL strings below write this school as 77 and the other school as 12, so they must stay
    // in step with TestSchool::id.
    static constexpr int school = TestSchool::id;
};

void SchoolDataTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_schooldata"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_schooldata")));
    // Every later statement goes through the network profile chosen here, and a failure in
    // initTestCase stops the whole test case before any function runs.
    QVERIFY(m_dataModule->changeNET(NetInternet));
}

void SchoolDataTest::init()
{
    if (!m_dataModule->isConnected())
        QVERIFY(m_dataModule->connectDB());
    // Later functions expect the school's original name, status and pupil classes even though
    // earlier functions change them, so they depend on this load putting that data back before
    // each function.
    TestSchool::load(QStringLiteral("olimp_schooldata"));
}

void SchoolDataTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schooldata")));
    // On failure the report gives the driver's error followed by the statement text, which shows
    // which setup statement broke.
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text() + QStringLiteral(" in ") + text));
}

QString SchoolDataTest::scalar(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schooldata")));
    return query.exec(text) && query.next() ? (query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString())
                                            : QStringLiteral("<none>");
}

QString SchoolDataTest::pupilState()
{
    return TestSchool::pupilState(QStringLiteral("olimp_schooldata"));
}

void SchoolDataTest::requisitesRoundTripKeepsNulls()
{
    std::optional<SchoolRecord> record = SchoolRequisites::load(*m_dataModule, school);
    QVERIFY(record);
    QCOMPARE(record->name, QStringLiteral("Тестовая школа"));
    // The fixture stores these three columns as NULL, and they load as empty strings.
    QVERIFY(record->phone.isEmpty() && record->adress.isEmpty() && record->email.isEmpty());
    QCOMPARE(record->statusID, 1);

    // Saved untouched: the missing fields stay missing, never the placeholder text.
    SchoolRequisites::save(*m_dataModule, school, *record);
    // IFNULL maps a column to N only when it is NULL, so N|N|N shows that the save wrote NULL, not
    // an empty string or placeholder text.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|',IFNULL(adress,'N'),IFNULL(phone,'N'),IFNULL(email,'N')) "
                                   "FROM tav_schools WHERE id=77")),
             QStringLiteral("N|N|N"));

    // Typed texts go in as typed (line breaks kept), the placeholder typed by hand is no value.
    record->name = QStringLiteral("Школа \"№ 7\"; DROP TABLE x; --");
    record->adress = QStringLiteral("164400, г. Тест,\nул. Ленина, 1");
    record->phone = QStringLiteral("+7 (818) 000-00-00");
    // This placeholder typed as the email ends up as NULL, as the IFNULL check below shows.
    record->email = QStringLiteral("Не определен");
    record->statusID = 2;
    SchoolRequisites::save(*m_dataModule, school, *record);
    const std::optional<SchoolRecord> again = SchoolRequisites::load(*m_dataModule, school);
    QCOMPARE(again->name, record->name);
    QCOMPARE(again->adress, record->adress);
    QCOMPARE(again->phone, record->phone);
    QCOMPARE(scalar(QStringLiteral("SELECT IFNULL(email,'N') FROM tav_schools WHERE id=77")), QStringLiteral("N"));
    QCOMPARE(again->statusID, 2);
    // The status is also checked in the table itself, not only through load.
    QCOMPARE(scalar(QStringLiteral("SELECT schoolstatusID FROM tav_schools WHERE id=77")), QStringLiteral("2"));
}

void SchoolDataTest::requisitesOfSchoolWithoutKind()
{
    // With status 99 the record still loads, but statusID comes back 0 and check flags the status
    // field; the phone value shows the other columns are still read.
    sql(QStringLiteral("UPDATE tav_schools SET schoolstatusID=99, phone='123' WHERE id=77"));
    const std::optional<SchoolRecord> record = SchoolRequisites::load(*m_dataModule, school);
    QVERIFY(record);
    QCOMPARE(record->name, QStringLiteral("Тестовая школа"));
    QCOMPARE(record->phone, QStringLiteral("123"));
    QCOMPARE(record->statusID, 0);
    QString message;
    QCOMPARE(SchoolRequisites::check(*record, &message), SchoolRequisites::Field::Status);
    // An id with no school row gives an empty optional, not a blank record.
    QVERIFY(!SchoolRequisites::load(*m_dataModule, 999999));
}

void SchoolDataTest::requisitesCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    // Names made only of blanks and line breaks count as empty, and when both are empty only the
    // short name is reported.
    QTest::newRow("both blank: the short name first") << "  " << " \n " << int(SchoolRequisites::Field::Name)
                                                       << "Краткое наименование ОО не может быть пустым";
    QTest::newRow("full name blank") << "Школа" << "   " << int(SchoolRequisites::Field::FullName)
                                     << "Полное наименование ОО не может быть пустым";
    // On success the field is None and the message stays empty.
    QTest::newRow("fine") << "Школа" << "Полная школа" << int(SchoolRequisites::Field::None) << "";
}

void SchoolDataTest::requisitesCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, fullName);
    QFETCH(int, field);
    QFETCH(QString, message);
    SchoolRecord record;
    record.name = name;
    record.fullname = fullName;
    // A valid status keeps the status check out of the result, so only the two names decide it.
    record.statusID = 1;
    QString text;
    QCOMPARE(int(SchoolRequisites::check(record, &text)), field);
    QCOMPARE(text, message);
}

void SchoolDataTest::countsSavedWithAndWithoutRow_data()
{
    QTest::addColumn<bool>("uniqueKey");
    QTest::newRow("with the unique key") << true;
    // The centre's server is not promised the key: a save must still keep one row.
    QTest::newRow("without the unique key") << false;
}

void SchoolDataTest::countsSavedWithAndWithoutRow()
{
    QFETCH(bool, uniqueKey);
    // The second data row drops the unique index on schoolID, so the row count of 1 below shows
    // the store keeps one row on its own.
    if (!uniqueKey)
        sql(QStringLiteral("ALTER TABLE tav_studentsize DROP INDEX uq_studentsize_school"));
    // The guard restores the index when the function leaves, including when a failed check returns
    // early, so later rows and tests see the normal schema.
    auto restore = qScopeGuard([this, uniqueKey] {
        if (!uniqueKey)
            sql(QStringLiteral("ALTER TABLE tav_studentsize ADD UNIQUE KEY uq_studentsize_school (schoolID)"));
    });
    StudentSizeStore store(*m_dataModule);
    // No row: eleven zeros, and the first save makes the row.
    QCOMPARE(store.load(school), StudentSizes{});
    StudentSizes sizes{};
    // Index k is class k+1: class 1 gets {20, 0}, class 6 (index 5) gets {25, 2}, and class 11
    // gets {30, 1}.
    for (int k = 0; k < 11; ++k)
        sizes[k] = {20 + k, k % 3};
    store.save(school, sizes);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_studentsize WHERE schoolID=77")), QStringLiteral("1"));
    QCOMPARE(store.load(school), sizes);
    // With the row: updated in place.
    sizes[10] = {0, 0};
    sizes[0] = {31, 4};
    store.save(school, sizes);
    QCOMPARE(store.load(school), sizes);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_studentsize WHERE schoolID=77")), QStringLiteral("1"));
    // Another school's figures are untouched.
    QCOMPARE(scalar(QStringLiteral("SELECT class1 FROM tav_studentsize WHERE schoolID=12")), QStringLiteral("26"));
    // A figure out of range is refused and nothing is written.
    sizes[5].size = -1;
    QVERIFY_THROWS_EXCEPTION(AppError, store.save(school, sizes));
    QCOMPARE(scalar(QStringLiteral("SELECT class6 FROM tav_studentsize WHERE schoolID=77")), QStringLiteral("25"));
}

void SchoolDataTest::countParsing_data()
{
    QTest::addColumn<QString>("text");
    // Whole numbers from 0 to 9999 are accepted, with blanks around allowed; anything else gives
    // no value and fills the error text.
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("number") << "25" << 25;
    QTest::newRow("blanks around") << " 7 " << 7;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "9999" << 9999;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("too large") << "10000" << -1;
    QTest::newRow("exponent") << "1e9" << -1;
    QTest::newRow("letters") << "двадцать" << -1;
    QTest::newRow("fraction") << "2.5" << -1;
    QTest::newRow("empty") << "" << -1;
}

void SchoolDataTest::countParsing()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QString error;
    const std::optional<int> parsed = StudentSizeStore::parseCount(text, &error);
    QCOMPARE(parsed.value_or(-1), value);
    // The error text is filled exactly when parsing is refused.
    QCOMPARE(error.isEmpty(), value >= 0);
}

void SchoolDataTest::promotionTwice()
{
    StudentSizes sizes{};
    // Class k+1 starts as {k+1, 100+k}, so each entry shows which class it came from.
    for (int k = 0; k < 11; ++k)
        sizes[k] = {k + 1, 100 + k};
    // Each promotion moves every class up one and leaves class 1 empty. After two promotions,
    // classes 1 and 2 are empty, class 3 holds old class 1 {1, 100}, class 11 holds old class 9
    // {9, 108}, and old classes 10 and 11 are gone.
    const StudentSizes twice = StudentSizeStore::promoted(StudentSizeStore::promoted(sizes));
    QCOMPARE(twice[0], ClassCount{});
    QCOMPARE(twice[1], ClassCount{});
    QCOMPARE(twice[2], (ClassCount{1, 100}));
    QCOMPARE(twice[10], (ClassCount{9, 108}));
}

void SchoolDataTest::groupChangeSetsCurrentYearOnly()
{
    ClassTransfer transfer(*m_dataModule);
    // pupilState lists id:class:active, then period=class for each application. Only the period 6
    // applications take class 7: 977009 keeps 5=8, and 977002 has no application to change.
    transfer.setClass({977001, 977002, 977009}, 7);
    QCOMPARE(pupilState(), QStringLiteral("977001:7:1:6=7 977002:7:1 977005:5:0 977009:7:1:5=8,6=7 977010:10:1:6=10 "
                                          "977011:11:1:6=11 977050:-:1"));
    // Classes outside 1 to 11 are refused with an AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, transfer.setClass({977001}, 0));
    QVERIFY_THROWS_EXCEPTION(AppError, transfer.setClass({977001}, 12));
}

void SchoolDataTest::groupChangeIsAllOrNothing()
{
    const QString before = pupilState();
    // The trigger fails only the third pupil's update, which may come after the first two rows
    // changed; the comparison below shows their changes were undone as well.
    sql(QStringLiteral("CREATE TRIGGER break_class BEFORE UPDATE ON tav_users4add FOR EACH ROW "
                       "BEGIN IF NEW.usersID=977009 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='broken'; END IF; END"));
    ClassTransfer transfer(*m_dataModule);
    QVERIFY_THROWS_EXCEPTION(AppError, transfer.setClass({977001, 977002, 977009}, 4));
    // The trigger is dropped before the comparison, so a passing run leaves it behind in no later
    // function.
    sql(QStringLiteral("DROP TRIGGER break_class"));
    QCOMPARE(pupilState(), before);
}

void SchoolDataTest::transferMovesEachPupilOnce()
{
    // Sum of classes and sum of active flags for school 12, taken before the transfer as a
    // checksum of the other school.
    const QString otherSchool = scalar(QStringLiteral("SELECT CONCAT(SUM(b.classStudy),'/',SUM(u.isActive)) FROM tav_users u "
                                                      "JOIN tav_users4add b ON b.usersID=u.id WHERE u.schoolID=12"));
    ClassTransfer transfer(*m_dataModule);
    const ClassTransfer::Pupils pupils = transfer.countPupils(school);
    QCOMPARE(pupils.total, 6);
    QCOMPARE(pupils.graduates, 1);
    QStringList order;
    // The hook records each statement name but collapses consecutive repeats, so the list shows
    // the order of distinct statements, not how often each ran.
    m_dataModule->setStatementHook([&order](const QString &name) {
        if (order.isEmpty() || order.last() != name)
            order << name;
    });
    QList<QPair<int, int>> progress;
    // The callback gets (step, maximum). The expected list counts three steps up and ends with a
    // reset to 0, and the returned 6 matches total from countPupils.
    QCOMPARE(transfer.transferSchool(school, [&progress](int value, int maximum) { progress << qMakePair(value, maximum); }),
             6);
    m_dataModule->setStatementHook({});
    // A few statements over the whole school, not two per pupil: the graduates are blocked, the
    // current year's records take the new class, then the personal data moves up.
    order.removeAll(QStringLiteral("countPupilsTransfer"));
    QCOMPARE(order, (QStringList{"INSclassTransfer", "transferBlockGraduates", "transferApplications", "transferClasses", "COMMIT"}));
    QCOMPARE(progress, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}}));
    // The graduate is blocked and keeps class 11; everyone else is one class up, once, in the
    // current year's records only; the blocked pupil moves too.
    QCOMPARE(pupilState(), QStringLiteral("977001:2:1:6=2 977002:2:1 977005:6:0 977009:10:1:5=8,6=10 977010:11:1:6=11 "
                                          "977011:11:0:6=11 977050:-:1"));
    // Once a school year: a second transfer is refused, saying when the first ran, and moves no one.
    QVERIFY(transfer.doneThisYear(school).has_value());
    try {
        transfer.transferSchool(school);
        QFAIL("the school was transferred twice in one year");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("уже выполнен (%1").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))),
                 qPrintable(e.message()));
    }
    QCOMPARE(pupilState(), QStringLiteral("977001:2:1:6=2 977002:2:1 977005:6:0 977009:10:1:5=8,6=10 977010:11:1:6=11 "
                                          "977011:11:0:6=11 977050:-:1"));
    // Another school is untouched.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(SUM(b.classStudy),'/',SUM(u.isActive)) FROM tav_users u "
                                   "JOIN tav_users4add b ON b.usersID=u.id WHERE u.schoolID=12")),
             otherSchool);
}

void SchoolDataTest::bestClassMeansAndNumericOrder()
{
    // Stage 3 of the current year: class 5 means 9.5, class 6 means 10.25 (a NULL result does
    // not count), class 7 has only excluded statuses.
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy,"
                       "statusparticipantID,result) VALUES "
                       "(977001,1,3,6,5,2,9),(977002,1,3,6,5,2,10),(977009,1,3,6,6,3,10.5),(977010,2,3,6,6,4,10),"
                       "(977011,2,3,6,6,2,NULL),(977005,1,3,6,7,8,50),(977050,1,3,6,7,13,40)"));
    // Runs AVGresultBest for school 77, period 6 and level 3. An empty order opens the statement
    // as is; otherwise SortSQL sorts by the named column. Each row becomes class=mean text.
    const auto read = [this](int event, const QString &order) {
        Statement best(*m_dataModule, QStringLiteral("AVGresultBest"));
        best.bind(QStringLiteral("SCHOOLID"), school);
        best.bind(QStringLiteral("EDUID"), event);
        best.bind(QStringLiteral("PERIODID"), 6);
        best.bind(QStringLiteral("LEVELOLIMPID"), 3);
        if (order.isEmpty())
            best.open();
        else
            m_dataModule->SortSQL(best, order);
        QStringList rows;
        for (; !best.eof(); best.next())
            rows << best.textValue(QStringLiteral("classStudy")) + QLatin1Char('=') + best.textValue(QStringLiteral("avgResultF"));
        return rows;
    };
    // EDUID 0 takes the rows of both olympiads: class 5 is (9+10)/2 = 9.50, and class 6 is
    // (10.5+10)/2 = 10.25. With EDUID 1, class 6 has only 977009's 10.5.
    QCOMPARE(read(0, {}), (QStringList{"5=9.50", "6=10.25"}));
    QCOMPARE(read(1, {}), (QStringList{"5=9.50", "6=10.50"}));
    QCOMPARE(read(0, QStringLiteral("avgResult")), (QStringList{"5=9.50", "6=10.25"}));
    // Sorting by the text column compares strings, so "10.25" comes before "9.50"; sorting by
    // avgResult keeps numeric order.
    QCOMPARE(read(0, QStringLiteral("avgResultF")), (QStringList{"6=10.25", "5=9.50"})); // the text order the grid avoids
    // Puts the statement's lines back from a new StatementCatalogue, so later use of AVGresultBest
    // starts from the catalogue's own text, whatever the sorted reads left behind.
    m_dataModule->catalogue().setLines(QStringLiteral("AVGresultBest"),
                                       StatementCatalogue().lines(QStringLiteral("AVGresultBest")));
}

QTEST_GUILESS_MAIN(SchoolDataTest)
#include "tst_schooldata.moc"
