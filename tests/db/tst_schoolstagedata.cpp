/*
 * Tests the school-stage services against a live test database: SchoolRating applying thresholds
 * to application statuses, ExpertRegistration creating an expert user plus a text card, and
 * ScoreImport reading scores from a workbook. initTestCase fixes the base folder, today's date and
 * the Russian locale once, because card contents, file names and decimal commas depend on them.
 * init rebuilds one olympiad's six pupils and applications and resets the module's user and
 * school, so every function starts from the same rows. Helpers read results back as comma-joined
 * strings taken straight from the tables, not through the services under test.
 */
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"
#include "schoolstage/ExpertRegistration.h"
#include "schoolstage/ScoreImport.h"
#include "schoolstage/SchoolRating.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

namespace {
const char *const database = "olimp_schoolstagedata";
// Every application row the tests create or inspect uses this olympiad id, which keeps them apart
// from the rest of the database.
constexpr int olympiad = 9801;
}

// The school stage against the real server: applying the rating rule, registering experts and
// loading scores, each one change or none.
class SchoolStageDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void applyRatesEveryApplicationOfTheTickedClasses_data();
    void applyRatesEveryApplicationOfTheTickedClasses();
    void ratedRowsFollowTheOlympiadAndClassesOnly_data();
    void ratedRowsFollowTheOlympiadAndClassesOnly();
    void applyWithoutApplicationsChangesNothing();
    void expertRegisteredWithSubjectsAndCard();
    void expertWithATakenLoginRefused();
    void importChecksTheWholeSheetThenWritesOnce();
    void importRejectsWhatIsNoWorkbook();
    void importSaysWhatItDid_data();
    void importSaysWhatItDid();

private:
    void sql(const QString &text);
    QString scalar(const QString &text);
    QString statuses();
    QList<int> ids(Statement &statement);
    void reconnect();

    std::unique_ptr<TDataSC> m_dataModule;
    // Temporary folder used as the program's base folder; expert cards and workbooks are written
    // there and removed with it.
    QTemporaryDir m_baseDir;
};

void SchoolStageDataTest::initTestCase()
{
    TestServer::createDatabase(QString::fromLatin1(database));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QString::fromLatin1(database)));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    AppEnvironment::setBaseDir(m_baseDir.path());
    // A fixed today makes the registration date printed on the expert card predictable.
    AppEnvironment::setToday(QDate(2026, 10, 5));
    // Under this locale, numbers read back through the program use a decimal comma, as the
    // threshold read-back shows.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // as the program sets it
}

void SchoolStageDataTest::cleanupTestCase()
{
    // Clears the fixed date so it does not outlive this test case.
    AppEnvironment::setToday(QDate());
}

void SchoolStageDataTest::init()
{
    if (!m_dataModule->isConnected())
        reconnect();
    // Set before every function because applyWithoutApplicationsChangesNothing switches schoolID
    // to 15.
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    // A test olympiad of our own: pupils of classes 9 and 10, boys and girls, one with ОВЗ.
    sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=%1").arg(olympiad));
    sql(QStringLiteral("DELETE FROM tav_winnermo WHERE eduID=%1").arg(olympiad));
    sql(QStringLiteral("DELETE FROM tav_users4add WHERE usersID BETWEEN 980001 AND 980099"));
    sql(QStringLiteral("DELETE FROM tav_users WHERE id BETWEEN 980001 AND 980099"));
    sql(QStringLiteral("INSERT IGNORE INTO tav_educationallist (id,nameEdu,PrefixEncrypt) VALUES (%1,'Тестовая олимпиада','TST')")
            .arg(olympiad));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,schoolID,areaID) VALUES "
                       "(980001,4,'Альфа','Борис','Ильич',12,4),(980002,4,'Бета','Вера','Ивановна',12,4),"
                       "(980003,4,'Гамма','Глеб','Олегович',12,4),(980004,4,'Дельта','Дина','Петровна',12,4),"
                       "(980005,4,'Эпсилон','Егор',NULL,12,4),(980006,4,'Дзета','Жанна','Юрьевна',12,4)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES "
                       "(980001,9,1,0),(980002,9,0,0),(980003,9,1,1),(980004,10,0,0),(980005,9,1,0),(980006,10,1,0)"));
    // Scores: 20 (winner), 12 (prize-winner), 15 (prize-winner), 20, none (with a manual status), 3.
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                       "statusparticipantID) VALUES "
                       "(980101,980001,%1,1,6,9,20,2),(980102,980002,%1,1,6,9,12,2),(980103,980003,%1,1,6,9,15,9),"
                       "(980104,980004,%1,1,6,10,20,2),(980105,980005,%1,1,6,9,NULL,13),(980106,980006,%1,1,6,10,3,8)")
            .arg(olympiad));
}

void SchoolStageDataTest::sql(const QString &text)
{
    QVERIFY(TestServer::exec(QString::fromLatin1(database), text));
}

QString SchoolStageDataTest::scalar(const QString &text)
{
    return TestServer::scalar(QString::fromLatin1(database), text);
}

QString SchoolStageDataTest::statuses()
{
    // The olympiad's application statuses in id order, joined with commas.
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(statusparticipantID ORDER BY id) FROM tav_application "
                                 "WHERE educationlListID=%1").arg(olympiad));
}

QList<int> SchoolStageDataTest::ids(Statement &statement)
{
    QList<int> result;
    for (; !statement.eof(); statement.next())
        result << statement.intValue(QStringLiteral("id"));
    // Reads every row's id, closes the statement and sorts, so comparisons do not depend on the
    // statement's row order.
    statement.close();
    std::sort(result.begin(), result.end());
    return result;
}

void SchoolStageDataTest::reconnect()
{
    // Calls changeNET again, the same call initTestCase uses, when init finds the module
    // disconnected.
    QVERIFY(m_dataModule->changeNET(NetInternet));
}

void SchoolStageDataTest::applyRatesEveryApplicationOfTheTickedClasses_data()
{
    QTest::addColumn<bool>("uniqueKey");
    QTest::newRow("with the unique key") << true;
    // The centre's server is not promised the key: thresholds must still be one row.
    QTest::newRow("without the unique key") << false;
}

void SchoolStageDataTest::applyRatesEveryApplicationOfTheTickedClasses()
{
    QFETCH(bool, uniqueKey);
    // Dropping the index on (areaID, eduID) leaves the one-row rule to SchoolRating; the final
    // count of 1 after two applies checks it.
    if (!uniqueKey)
        sql(QStringLiteral("ALTER TABLE tav_winnermo DROP INDEX uq_winnermo"));
    // The guard restores the index when the function leaves, including after a failed check
    // returns early.
    auto restore = qScopeGuard([this, uniqueKey] {
        if (!uniqueKey)
            sql(QStringLiteral("ALTER TABLE tav_winnermo ADD UNIQUE KEY uq_winnermo (areaID, eduID)"));
    });
    SchoolRating rating(*m_dataModule);
    // No threshold row exists for this area and olympiad before the first apply.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_winnermo WHERE areaID=4 AND eduID=%1").arg(olympiad)),
             QStringLiteral("0"));
    // The list shows the boys of class 9, but every class-9 application is rated: 980001 (20),
    // the girl 980002 (12), 980003 (15, manual 9) and 980005 (no score, manual 13).
    RatingFilter boys{olympiad, {9}, 1, -1};
    // The winner threshold is derived from the prize maximum text "15" and parsed back to a
    // number; the read-back below shows it as 15,01.
    const RatingRule::Thresholds thresholds{10, 15, *RatingRule::parseNumber(RatingRule::winnerFromPrizeMax(QStringLiteral("15")))};
    // With prize-winners from 10 to 15 and winners above that, the scores 20, 12, 15 and no score
    // give statuses 5, 11, 11 and 2. The count of 4 is every class-9 application, the girl's
    // included.
    QCOMPARE(rating.apply(boys, thresholds), 4);
    // The class-10 pupils keep their statuses.
    QCOMPARE(statuses(), QStringLiteral("5,11,11,2,2,8"));
    // A missing threshold row is created, and the program reads back exactly what it wrote.
    QCOMPARE(rating.thresholds(olympiad).winner, QStringLiteral("15,01"));
    QCOMPARE(rating.thresholds(olympiad).prizeMin, QStringLiteral("10"));

    // Without ОВЗ, all genders, classes 9 and 10: the list leaves out 980003, the rating does not.
    RatingFilter noOvz{olympiad, {9, 10}, -1, 0};
    // Thresholds 12, 19.5 and 19.51: both 20s give 5, 12 and 15 give 11, and no score and 3 give
    // 2. All six applications count, although 980003 has ОВЗ.
    QCOMPARE(rating.apply(noOvz, RatingRule::Thresholds{12, 19.5, 19.51}), 6);
    QCOMPARE(statuses(), QStringLiteral("5,11,11,5,2,2"));
    // The second apply overwrote the same threshold row: its values are the new ones, and the
    // count below stays 1.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',prizeWinnerMin,prizeWinnerMax,Winner) FROM tav_winnermo "
                                   "WHERE areaID=4 AND eduID=%1").arg(olympiad)),
             QStringLiteral("12|19.5|19.51"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_winnermo WHERE areaID=4 AND eduID=%1").arg(olympiad)),
             QStringLiteral("1"));
}

void SchoolStageDataTest::ratedRowsFollowTheOlympiadAndClassesOnly_data()
{
    QTest::addColumn<QList<int>>("classes");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("ovz");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<QList<int>>("rated");
    // Beside the six pupils of init(): 980107, a blocked pupil of class 9; 980108, 980001's
    // application of the last school year; 980109, a class-9 pupil of another school; 980110,
    // 980001's regional-stage application. Rated are the school's school-stage applications of
    // the olympiad in the current period whose class is ticked: nothing else decides.
    const QList<int> class9{980101, 980102, 980103, 980105, 980107};
    // The listed set follows gender and ОВЗ, but the rated set ignores both, so the boys and the
    // girls rows rate the same five applications.
    QTest::newRow("boys of class 9") << QList<int>{9} << 1 << -1 << QList<int>{980101, 980103, 980105} << class9;
    QTest::newRow("girls of class 9") << QList<int>{9} << 0 << -1 << QList<int>{980102} << class9;
    QTest::newRow("without ОВЗ, classes 9 and 10")
        << QList<int>{9, 10} << -1 << 0 << QList<int>{980101, 980102, 980104, 980105, 980106}
        << QList<int>{980101, 980102, 980103, 980104, 980105, 980106, 980107};
    // 980006 has gender 1 in init, so class 10 has no girl with ОВЗ; the rule still rates both
    // class-10 applications.
    QTest::newRow("girls with ОВЗ of class 10, nobody shown")
        << QList<int>{10} << 0 << 1 << QList<int>{} << QList<int>{980104, 980106};
    // No application has class 11, so both sets are empty and apply returns 0.
    QTest::newRow("everybody of class 11, nobody at all") << QList<int>{11} << -1 << -1 << QList<int>{} << QList<int>{};
}

void SchoolStageDataTest::ratedRowsFollowTheOlympiadAndClassesOnly()
{
    QFETCH(QList<int>, classes);
    QFETCH(int, gender);
    QFETCH(int, ovz);
    QFETCH(QList<int>, listed);
    QFETCH(QList<int>, rated);
    // 980007 is inactive and 980009 belongs to school 15; both are in class 9.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,schoolID,areaID,isActive) VALUES "
                       "(980007,4,'Блокированный','Ян',12,4,0),(980009,4,'Чужой','Лев',15,4,1)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES (980007,9,1,0),(980009,9,1,0)"));
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                       "statusparticipantID) VALUES (980107,980007,%1,1,6,9,20,9),(980108,980001,%1,1,5,9,20,9),"
                       "(980109,980009,%1,1,6,9,20,9),(980110,980001,%1,3,6,9,20,9)").arg(olympiad));
    // Every status made manual first: what the rule touches becomes a participant (thresholds
    // no score reaches), what it leaves keeps 9.
    sql(QStringLiteral("UPDATE tav_application SET statusparticipantID=9 WHERE educationlListID=%1").arg(olympiad));
    const RatingFilter filter{olympiad, classes, gender, ovz};

    // The window's list statement, bound to the module's school and then, through bindList, to the
    // filter's fields.
    Statement list(*m_dataModule, QStringLiteral("GETcreateRaitngFinal"));
    list.bind(QStringLiteral("SCHOOLID"), m_dataModule->schoolID);
    filter.bindList(list);
    list.open();
    QCOMPARE(ids(list), listed);

    // No score reaches thresholds of 1000 and above, so every rated row becomes 2, and apply
    // returns how many rows it rated.
    QCOMPARE(SchoolRating(*m_dataModule).apply(filter, RatingRule::Thresholds{1000, 1001, 1001.01}), int(rated.size()));
    const QString changed = scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(id ORDER BY id),'') FROM tav_application "
                                                  "WHERE educationlListID=%1 AND statusparticipantID=2").arg(olympiad));
    QStringList expected;
    for (const int id : rated)
        expected << QString::number(id);
    // The rows now at status 2 must be exactly the rated ids; none of the four extra applications
    // may appear.
    QCOMPARE(changed, expected.join(QLatin1Char(',')));
    // Whatever the list shows is rated.
    for (const int id : listed)
        QVERIFY2(rated.contains(id), qPrintable(QString::number(id)));
}

void SchoolStageDataTest::applyWithoutApplicationsChangesNothing()
{
    SchoolRating rating(*m_dataModule);
    // No application has class 1, so apply returns 0, leaves every status unchanged and writes no
    // threshold row for the olympiad.
    QCOMPARE(rating.apply(RatingFilter{olympiad, {1}, -1, -1}, RatingRule::Thresholds{1, 2, 3}), 0);
    QCOMPARE(statuses(), QStringLiteral("2,2,9,2,13,8"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_winnermo WHERE eduID=%1").arg(olympiad)), QStringLiteral("0"));
    // Another school sees none of these pupils.
    m_dataModule->schoolID = 15;
    QCOMPARE(rating.apply(RatingFilter{olympiad, {9, 10}, -1, -1}, RatingRule::Thresholds{1, 2, 3}), 0);
    QCOMPARE(statuses(), QStringLiteral("2,2,9,2,13,8"));
}

void SchoolStageDataTest::expertRegisteredWithSubjectsAndCard()
{
    ExpertRegistration registration(*m_dataModule);
    // The fields are surname, name, patronymic, email, password, phone and subject ids, given with
    // stray blanks and in lower case.
    ExpertRegistration::Expert expert{QStringLiteral(" о'брайен "), QStringLiteral("анна"), QStringLiteral("мария/петровна"),
                                      QStringLiteral("  obrien@expert.ru "), QStringLiteral(" Secret1 "), QStringLiteral("+7 900"),
                                      {1, 4, 7}};
    // Every required field is filled, so nothing is reported missing.
    QCOMPARE(ExpertRegistration::firstMissing(expert), ExpertRegistration::Field::None);
    // registerExpert returns the card's path, and lastUserId gives the new user's id.
    const QString card = registration.registerExpert(expert);
    const int id = registration.lastUserId();
    // Names are stored with a capital first letter and the rest as typed, slash included; the
    // email is trimmed, and the school matches the module's schoolID of 12.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',roleID,surname,name,patronymic,email,schoolID,areaID,isActive) "
                                   "FROM tav_users WHERE id=%1").arg(id)),
             QStringLiteral("11|О'брайен|Анна|Мария/петровна|obrien@expert.ru|12|4|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(educationListID ORDER BY educationListID) FROM tav_userseducation "
                                   "WHERE usersID=%1").arg(id)),
             QStringLiteral("1,4,7"));
    // With no work place or post given, fixed placeholder texts are stored.
    QCOMPARE(scalar(QStringLiteral("SELECT concat_ws('|',placeWork,postWork) FROM tav_users3add WHERE user_id=%1").arg(id)),
             QStringLiteral("Не определено|Не определена"));
    // The stored password is the trimmed text, so logging in with it succeeds.
    QVERIFY(m_dataModule->authorization(QStringLiteral("obrien@expert.ru"), QStringLiteral("Secret1")));

    // The card: its folder, a safe name, the lines in order.
    QCOMPARE(QFileInfo(card).fileName(), QStringLiteral("о'брайен  анна мария_петровна.txt"));
    QFile file(card);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The card is UTF-8 text with CRLF line ends. The labels are right-aligned to one column, and
    // a line of 96 underscores separates the person from the login and password.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(0, 8), (QStringList{
        QStringLiteral("           Дата регистрации: 05.10.2026"),
        QStringLiteral("                 Роль в АИС: Школшьный эксперт"),
        QStringLiteral("                    Фамилия: О'брайен"),
        QStringLiteral("                        Имя: Анна"),
        QStringLiteral("                   Отчество: Мария/петровна"),
        QString(96, QLatin1Char('_')),
        QStringLiteral("Логин (E-Mail): obrien@expert.ru"),
        QStringLiteral("        Пароль: Secret1")}));

    // A namesake keeps his card: the new one is numbered.
    expert.email = QStringLiteral("obrien2@expert.ru");
    // Same names with a new email create a second user. Its card gets the suffix (2) instead of
    // overwriting the first card, which must still exist.
    const QString second = registration.registerExpert(expert);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("о'брайен  анна мария_петровна (2).txt"));
    QVERIFY(QFile::exists(card));
}

void SchoolStageDataTest::expertWithATakenLoginRefused()
{
    ExpertRegistration registration(*m_dataModule);
    ExpertRegistration::Expert expert{QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"),
                                      QStringLiteral("i.sokolova@school1.demo"), QStringLiteral("x"), {}, {}};
    // Name, email and password are filled, and the empty subject list is what gets reported.
    QCOMPARE(ExpertRegistration::firstMissing(expert), ExpertRegistration::Field::Subject);
    expert.subjects = {2, 3};
    // This email belongs to a user already in the fixture, so loginExists finds it.
    QVERIFY(registration.loginExists(expert.email.trimmed()));
    const QString users = scalar(QStringLiteral("SELECT count(*) FROM tav_users"));
    // Registration throws and the number of users stays the same, so no partial user row is left.
    QVERIFY_THROWS_EXCEPTION(AppError, registration.registerExpert(expert));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")), users);
}

// Row 1 holds the header. Data rows start at row 2, with the name in column A and the score in
// column B, and every cell is written as text. A failed save aborts the whole test program through
// qFatal.
static QString writeSheet(const QString &path, const QList<QStringList> &rows)
{
    Workbook book;
    book.setCell(1, 1, QStringLiteral("ФИО"));
    book.setCell(1, 2, QStringLiteral("Балл"));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            book.setCell(r + 2, c + 1, rows.at(r).at(c));
    }
    QString error;
    if (!book.save(path, &error))
        qFatal("%s", qPrintable(error));
    return path;
}

void SchoolStageDataTest::importChecksTheWholeSheetThenWritesOnce()
{
    // 980103 and 980104 share a name, so a sheet row with that name is ambiguous.
    const QList<ScoreImport::Pupil> list = {{980101, QStringLiteral("Альфа Борис Ильич")},
                                            {980102, QStringLiteral("Бета Вера Ивановна")},
                                            {980103, QStringLiteral("Тезка Один Раз")},
                                            {980104, QStringLiteral("Тезка Один Раз")},
                                            {980105, QStringLiteral("Эпсилон Егор")}};
    // Sheet rows 2 to 11 in order: row 3 has a point, row 6 has letters and row 8 has an empty
    // score. Rows 5 and 7 differ from the list by case and by a double blank. Row 10 has no name,
    // so row 11 is never read.
    const QString path = writeSheet(m_baseDir.filePath(QStringLiteral("scores.xlsx")), {
        {QStringLiteral("Альфа Борис Ильич"), QStringLiteral("12,5")},
        {QStringLiteral("Бета Вера Ивановна"), QStringLiteral("7.25")},
        {QStringLiteral("Тезка Один Раз"), QStringLiteral("30")},
        {QStringLiteral("альфа борис ильич"), QStringLiteral("1")},
        {QStringLiteral("Эпсилон Егор"), QStringLiteral("12б")},
        {QStringLiteral("Бета Вера  Ивановна"), QStringLiteral("5")},
        {QStringLiteral("Эпсилон Егор"), QString()},
        {QStringLiteral("Альфа Борис Ильич"), QStringLiteral("13")},
        {QString(), QStringLiteral("99")},
        {QStringLiteral("Бета Вера Ивановна"), QStringLiteral("99")},
    });
    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    ScoreImport import(*m_dataModule);
    const ScoreImport::Outcome outcome = import.run(sheet, list);
    // Two scores cannot be read: nothing is written, and every bad row is listed with what was
    // read; the names not found are reported as well.
    QCOMPARE(outcome.written, 0);
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(result,'-') ORDER BY id) FROM tav_application "
                                   "WHERE educationlListID=%1").arg(olympiad)),
             QStringLiteral("20,12,15,20,-,3"));
    QCOMPARE(outcome.badScores.size(), 3); // "7.25" too: the program's format has a decimal comma
    // Lines are joined with \n\r. The order is: unreadable scores with the text read, names not
    // found, the ambiguous name, the written count, the layout hint, then where reading stopped.
    QCOMPARE(ScoreImport::message(outcome), QStringLiteral(
        "Ошибка импорта\n\r"
        "Результаты не загружены: в файле есть баллы, которые не удалось прочитать. Балл записывается числом, дробная "
        "часть отделяется запятой (например, 12,5). Исправьте баллы и загрузите файл снова.\n\r"
        "\"Бета Вера Ивановна\" (строка 3): балл \"7.25\"\n\r"
        "\"Эпсилон Егор\" (строка 6): балл \"12б\"\n\r"
        "\"Эпсилон Егор\" (строка 8): балл \"\"\n\r"
        "Не найдены участник(и):\n\r\"альфа борис ильич\" (строка 5)\n\r"
        "\"Бета Вера  Ивановна\" (строка 7)\n\r"
        "ФИО совпадает у нескольких участников списка, балл не записан:\n\r\"Тезка Один Раз\" (строка 4)\n\r"
        "Записано результатов: 0.\n\r"
        "Список читается со 2-й строки первого листа: в столбце A — Фамилия Имя Отчество (точно как в списке окна), "
        "в столбце B — балл.\n\r"
        "Чтение остановлено на строке 10: в ней не указано ФИО. Ниже остались непрочитанными строк: 1."));

    // The corrected file loads in one go.
    const QString corrected = writeSheet(m_baseDir.filePath(QStringLiteral("scores-corrected.xlsx")), {
        {QStringLiteral("Альфа Борис Ильич"), QStringLiteral("12,5")},
        {QStringLiteral("Бета Вера Ивановна"), QStringLiteral("7,25")},
        {QStringLiteral("Тезка Один Раз"), QStringLiteral("30")},
        {QStringLiteral("альфа борис ильич"), QStringLiteral("1")},
        {QStringLiteral("Эпсилон Егор"), QStringLiteral("12")},
        {QStringLiteral("Бета Вера  Ивановна"), QStringLiteral("5")},
        {QStringLiteral("Эпсилон Егор"), QStringLiteral("11")},
        {QStringLiteral("Альфа Борис Ильич"), QStringLiteral("13")},
        {QString(), QStringLiteral("99")},
        {QStringLiteral("Бета Вера Ивановна"), QStringLiteral("99")},
    });
    XlsxReader fixed;
    QVERIFY2(fixed.open(corrected), qPrintable(fixed.errorString()));
    const ScoreImport::Outcome second = import.run(fixed, list);
    // Three pupils are written, not six rows: 980101 from rows 2 and 9, 980102 from row 3, and
    // 980105 from rows 6 and 8.
    QCOMPARE(second.written, 3);
    // The later line of a pupil named twice wins; rows after the first empty name are not read.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(result,'-') ORDER BY id) FROM tav_application "
                                   "WHERE educationlListID=%1").arg(olympiad)),
             QStringLiteral("13,7.25,15,20,11,3"));
    QCOMPARE(second.ambiguous.size(), 1);
    QCOMPARE(second.ambiguous.at(0).row, 4);
    QCOMPARE(second.notFound.size(), 2);
    QCOMPARE(second.notFound.at(0).row, 5);
    QCOMPARE(second.notFound.at(1).row, 7);
    // A run that wrote something has no error header and no layout hint, but still lists what it
    // skipped and where reading stopped.
    QCOMPARE(ScoreImport::message(second), QStringLiteral(
        "Не найдены участник(и):\n\r\"альфа борис ильич\" (строка 5)\n\r"
        "\"Бета Вера  Ивановна\" (строка 7)\n\r"
        "ФИО совпадает у нескольких участников списка, балл не записан:\n\r\"Тезка Один Раз\" (строка 4)\n\r"
        "Записано результатов: 3.\n\r"
        "Чтение остановлено на строке 10: в ней не указано ФИО. Ниже остались непрочитанными строк: 1."));
}

void SchoolStageDataTest::importRejectsWhatIsNoWorkbook()
{
    QFile text(m_baseDir.filePath(QStringLiteral("notes.xlsx")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Plain text saved under a workbook name must fail to open and set an error text.
    text.write("Альфа Борис Ильич;12\n");
    text.close();
    XlsxReader sheet;
    QVERIFY(!sheet.open(text.fileName()));
    QVERIFY(!sheet.errorString().isEmpty());

    // An empty sheet imports nothing, and says so.
    XlsxReader empty;
    // Only the header row is written, so the sheet has no data rows.
    QVERIFY(empty.open(writeSheet(m_baseDir.filePath(QStringLiteral("empty.xlsx")), {})));
    ScoreImport import(*m_dataModule);
    const ScoreImport::Outcome outcome = import.run(empty, {{980101, QStringLiteral("Альфа Борис Ильич")}});
    QCOMPARE(outcome.written, 0);
    QVERIFY(outcome.failed());
    // An empty sheet counts as a failure: the message opens with the error header and a written
    // count of 0.
    QVERIFY(ScoreImport::message(outcome).startsWith(QStringLiteral("Ошибка импорта\n\rЗаписано результатов: 0.")));
}

void SchoolStageDataTest::importSaysWhatItDid_data()
{
    // Rows from row 2 down; "" is an empty cell, "#12.5" a cell the sheet holds as a number.
    QTest::addColumn<QList<QStringList>>("rows");
    // A row with no name ends reading, and the unread count covers every row below it, blank or
    // not: 3 in the middle-blank case, and 2 when the list starts at row 3.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("results"); // of 980101..980106 afterwards

    // The results init leaves for the six applications; the cases that write nothing expect
    // exactly this string.
    const QString unchanged = QStringLiteral("20,12,15,20,-,3");
    // A number cell holding 7.25 is read as a number, unlike text with a point, so both rows are
    // written.
    QTest::newRow("whole list") << QList<QStringList>{{"Альфа Борис Ильич", "12,5"}, {"Бета Вера Ивановна", "#7.25"}}
                                << QStringLiteral("Импорт завершен\n\rЗаписано результатов: 2.")
                                << QStringLiteral("12.5,7.25,15,20,-,3");
    // A blank row in the middle ends the list; the rows below it are named as unread.
    QTest::newRow("blank row in the middle")
        << QList<QStringList>{{"Альфа Борис Ильич", "11"}, {"", ""}, {"Бета Вера Ивановна", "9"}, {"", "4"}, {"Гамма Глеб Олегович", ""}}
        << QStringLiteral("Импорт завершен\n\rЗаписано результатов: 1.\n\r"
                          "Чтение остановлено на строке 3: в ней не указано ФИО. Ниже остались непрочитанными строк: 3.")
        << QStringLiteral("11,12,15,20,-,3");
    // A list that starts on row 3 wrote nothing: a failure, with where the list belongs.
    QTest::newRow("list from row 3")
        << QList<QStringList>{{"", ""}, {"Альфа Борис Ильич", "11"}, {"Бета Вера Ивановна", "9"}}
        << QStringLiteral("Ошибка импорта\n\rЗаписано результатов: 0.\n\r"
                          "В файле не найден список: он должен начинаться со 2-й строки первого листа, в столбце A — "
                          "Фамилия Имя Отчество, в столбце B — балл.\n\r"
                          "Чтение остановлено на строке 2: в ней не указано ФИО. Ниже остались непрочитанными строк: 2.")
        << unchanged;
    // Names are matched exactly; the quotes show the blanks that made them differ.
    QTest::newRow("blanks in names")
        << QList<QStringList>{{"Бета Вера  Ивановна", "9"}, {"Альфа Борис Ильич ", "8"}, {" Гамма Глеб Олегович", "7"}}
        << QStringLiteral("Не найдены участник(и):\n\r\"Бета Вера  Ивановна\" (строка 2)\n\r"
                          "\"Альфа Борис Ильич \" (строка 3)\n\r\" Гамма Глеб Олегович\" (строка 4)\n\r"
                          "Записано результатов: 0.\n\r"
                          "Список читается со 2-й строки первого листа: в столбце A — Фамилия Имя Отчество (точно как в "
                          "списке окна), в столбце B — балл.")
        << unchanged;
    // A score typed as text with a point is no number in the program's format: nothing written.
    QTest::newRow("text score with a point")
        << QList<QStringList>{{"Альфа Борис Ильич", "11"}, {"Бета Вера Ивановна", "12.5"}}
        << QStringLiteral("Ошибка импорта\n\rРезультаты не загружены: в файле есть баллы, которые не удалось прочитать. "
                          "Балл записывается числом, дробная часть отделяется запятой (например, 12,5). Исправьте баллы и "
                          "загрузите файл снова.\n\r\"Бета Вера Ивановна\" (строка 3): балл \"12.5\"\n\r"
                          "Записано результатов: 0.\n\r"
                          "Список читается со 2-й строки первого листа: в столбце A — Фамилия Имя Отчество (точно как в "
                          "списке окна), в столбце B — балл.")
        << unchanged;
    // One score is written and one name is unknown, so the message has no error header and
    // failed() is false.
    QTest::newRow("names not found beside written scores")
        << QList<QStringList>{{"Альфа Борис Ильич", "#13"}, {"Омега Ольга", "5"}}
        << QStringLiteral("Не найдены участник(и):\n\r\"Омега Ольга\" (строка 3)\n\rЗаписано результатов: 1.")
        << QStringLiteral("13,12,15,20,-,3");
}

// Each sheet is written as a real workbook and read as the window reads it (only the import's
// rows and columns) and whole: the message and the scores are the same either way.
void SchoolStageDataTest::importSaysWhatItDid()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    QFETCH(QString, results);
    Workbook book;
    book.setCell(1, 1, QStringLiteral("ФИО"));
    book.setCell(1, 2, QStringLiteral("Балл"));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &cell = rows.at(r).at(c);
            // A leading # writes the rest as a number cell, and an empty string writes no cell at
            // all, so blank rows are truly empty.
            if (cell.startsWith(QLatin1Char('#')))
                book.setNumber(r + 2, c + 1, cell.mid(1).toDouble());
            else if (!cell.isEmpty())
                book.setCell(r + 2, c + 1, cell);
        }
    }
    const QString path = m_baseDir.filePath(QStringLiteral("import-case.xlsx"));
    QVERIFY(book.save(path));
    // Only the first three pupils are in the window's list, so any other name counts as not found.
    const QList<ScoreImport::Pupil> list = {
        {980101, QStringLiteral("Альфа Борис Ильич")}, {980102, QStringLiteral("Бета Вера Ивановна")},
        {980103, QStringLiteral("Гамма Глеб Олегович")}};
    const QString stored = QStringLiteral("SELECT GROUP_CONCAT(IFNULL(result,'-') ORDER BY id) FROM tav_application "
                                          "WHERE educationlListID=%1").arg(olympiad);
    const QString before = scalar(stored);
    // Runs twice, once with the reader limited to the import's scope and once on the whole sheet;
    // both passes must give the same message and results.
    for (const bool scoped : {true, false}) {
        // Puts init's results back before each pass, so the second pass does not start from what
        // the first wrote; the check below confirms it.
        sql(QStringLiteral("UPDATE tav_application SET result=CASE id WHEN 980101 THEN 20 WHEN 980102 THEN 12 "
                           "WHEN 980103 THEN 15 ELSE result END WHERE educationlListID=%1").arg(olympiad));
        QCOMPARE(scalar(stored), before);
        XlsxReader sheet;
        if (scoped)
            sheet.setImportScope(ScoreImport::firstRow);
        QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
        ScoreImport import(*m_dataModule);
        const ScoreImport::Outcome outcome = import.run(sheet, list);
        QCOMPARE(ScoreImport::message(outcome), message);
        // failed() must be true exactly when the message opens with the error header or reports 0
        // written, as in the blanks-in-names case, which has no header.
        QCOMPARE(outcome.failed(), message.startsWith(QStringLiteral("Ошибка импорта"))
                                       || message.contains(QStringLiteral("Записано результатов: 0.")));
        QCOMPARE(scalar(stored), results);
    }
}

QTEST_GUILESS_MAIN(SchoolStageDataTest)
#include "tst_schoolstagedata.moc"
