#include "ConnectionKiller.h"
#include "TestMode.h"
#include "TestSchool.h"
#include "TestServer.h"
#include "applications/MunicipalApplications.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"
#include "participants/EmergencyRegistration.h"
#include "participants/OlympiadChoice.h"
#include "participants/RegionalEvents.h"
#include "school/ClassTransfer.h"
#include "school/StudentSizeStore.h"
#include "schoolstage/ExpertRegistration.h"
#include "schoolstage/SchoolRating.h"
#include "schoolstage/ScoreImport.h"
#include "schoolstage/UnitCreatureListSchool.h"
#include "ui/GridModel.h"
#include "ui/ListMover.h"
#include "ui/LookupCombo.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <memory>

// Every change of the program made of several statements (every Transaction), broken before
// each of its statements, the commit included, by a server that drops the connection: the
// database and the output folder keep none of it, the program says what happened and the lamp
// turns red; after a network choice the same change, repeated, is made whole.
//
// The statements of each change are not written here: each change runs once with a killer that
// kills nothing, and the statements it saw up to its commit are the points it is broken at. A
// statement added to a change is so broken too, with no row to add by hand.
class AllOrNothingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyChangeIsOneTransaction();
    void brokenBeforeEveryStatement_data();
    void brokenBeforeEveryStatement();
    void resultCutInTheMiddle();

private:
    // One change as a user makes it.
    struct Change
    {
        QString name;
        QStringList tables;                // kept as they were when the change breaks
        QString result;                    // what the change makes, read without new ids or times
        std::function<void()> prepare;     // the same starting rows (and window) every time
        std::function<void()> run;
    };

    static QString database() { return QStringLiteral("olimp_allornothing"); }
    static void sql(const QString &text);
    static QStringList rows(const QString &text);
    // What the change makes (its result rows) and the files of the output folder.
    QStringList outcome(const Change &change) const;
    // The tables (every row, every column) and the outcome.
    QStringList snapshot(const Change &change) const;
    void reconnect();
    void defineChanges();
    const Change &change(const QString &name) const;

    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<TestMode> m_testMode;
    QList<Change> m_changes;
    QHash<QString, QStringList> m_statements; // per change, up to its commit
    QHash<QString, QStringList> m_whole;      // per change, outcome() of the run that was not broken
    std::unique_ptr<TFormCreatureListSchool> m_moverWindow;
    QTemporaryDir m_sheets;

    static constexpr int pupilId = 900200;
};

void AllOrNothingTest::sql(const QString &text)
{
    QVERIFY(TestServer::exec(database(), text));
}

QStringList AllOrNothingTest::rows(const QString &text)
{
    QSqlQuery query(TestServer::admin(database()));
    if (!query.exec(text))
        return {QStringLiteral("<error %1>").arg(query.lastError().text())};
    QStringList result;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

QStringList AllOrNothingTest::snapshot(const Change &change) const
{
    // A checksum of every row of each table, computed by the server.
    return rows(QStringLiteral("CHECKSUM TABLE `%1` EXTENDED").arg(change.tables.join(QStringLiteral("`, `"))))
           + outcome(change);
}

QStringList AllOrNothingTest::outcome(const Change &change) const
{
    QStringList made = rows(change.result);
    QDirIterator files(AppEnvironment::baseDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        made << QDir(AppEnvironment::baseDir()).relativeFilePath(files.next());
    return made;
}

void AllOrNothingTest::reconnect()
{
    // What "Выбор сети" does with the Internet profile (it also closes every window).
    QVERIFY(m_dataModule->changeNET(NetInternet));
    QVERIFY(m_dataModule->isConnected());
}

const AllOrNothingTest::Change &AllOrNothingTest::change(const QString &name) const
{
    for (const Change &c : m_changes) {
        if (c.name == name)
            return c;
    }
    qFatal("no change %s", qPrintable(name));
    return m_changes.constFirst();
}

void AllOrNothingTest::initTestCase()
{
    TestServer::createDatabase(database());
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(database()));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101; // coordinator of school 12, area 4
    m_dataModule->schoolID = 12;

    // Olympiads of our own: the rating (960), the loaded scores (961), the passing score (962),
    // the municipal details (963) and the list of the school stage (964).
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,PrefixEncrypt,passingScore,ElementarySchool,isActive) VALUES "
                       "(960,'Обрыв рейтинга','OR',NULL,0,1),(961,'Обрыв баллов','OB',NULL,0,1),"
                       "(962,'Обрыв прохода','OP',NULL,0,1),(963,'Обрыв сведений','OS',NULL,0,1),"
                       "(964,'Обрыв списка','OL',NULL,0,1)"));
    // Pupils of school 12: 900200 (choices, class of participation), 900211-900214 (rating,
    // passing score, list); the test school (TestSchool) for the changes of a whole school.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID,areaID,isActive) VALUES "
                       "(900200,4,'Обрывов','Тест','Тестович','obryv@t.ru',12,4,1),"
                       "(900211,4,'Альфа','Борис','Ильич','o1@t.ru',12,4,1),(900212,4,'Бета','Вера','Ивановна','o2@t.ru',12,4,1),"
                       "(900213,4,'Гамма','Глеб',NULL,'o3@t.ru',12,4,1),(900214,4,'Дельта','Дина','Петровна','o4@t.ru',12,4,1)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES "
                       "(900200,8,1,0),(900211,9,1,0),(900212,9,0,0),(900213,10,1,0),(900214,10,0,1)"));
    // The list of the school stage offers the pupils who chose its olympiad.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                       "(900211,964,6,9),(900213,964,6,10)"));
    // 201 school-stage applications for the loaded scores: one more than the import writes at once.
    sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,classStudy) "
                       "SELECT 901000+seq, 901000+seq, 961, 1, 6, 9 FROM seq_1_to_201"));
    defineChanges();

    // Each change once, whole, with a killer that only listens.
    for (const Change &c : std::as_const(m_changes)) {
        m_testMode.reset(); // one test mode at a time: a fresh output folder per change
        m_testMode = std::make_unique<TestMode>();
        c.prepare();
        const QStringList before = outcome(c);
        ConnectionKiller listener(*m_dataModule);
        listener.disarm();
        try {
            c.run();
        } catch (const AppError &e) {
            QFAIL(qPrintable(c.name + QStringLiteral(": ") + e.message()));
        }
        QStringList statements = listener.seen();
        // What runs after the commit (a list read again) is no part of the change.
        statements = statements.mid(0, statements.lastIndexOf(QStringLiteral("COMMIT")) + 1);
        m_statements.insert(c.name, statements);
        m_whole.insert(c.name, outcome(c));
        QVERIFY2(m_whole.value(c.name) != before, qPrintable(c.name + QStringLiteral(": the change changed nothing")));
    }
    m_moverWindow.reset();
    m_testMode.reset();
}

void AllOrNothingTest::init()
{
    m_testMode = std::make_unique<TestMode>();
    if (!m_dataModule->isConnected())
        reconnect();
}

void AllOrNothingTest::cleanup()
{
    m_moverWindow.reset();
    m_testMode.reset();
}

void AllOrNothingTest::defineChanges()
{
    m_changes << Change{
        QStringLiteral("экстренная регистрация ученика"),
        {QStringLiteral("tav_users"), QStringLiteral("tav_users4add")},
        QStringLiteral("SELECT u.surname,u.name,u.patronymic,u.roleID,u.schoolID,a.classStudy FROM tav_users u "
                       "JOIN tav_users4add a ON a.usersID=u.id WHERE u.email='broken@new.ru'"),
        [] {
            sql(QStringLiteral("DELETE a FROM tav_users4add a JOIN tav_users u ON u.id=a.usersID WHERE u.email='broken@new.ru'"));
            sql(QStringLiteral("DELETE FROM tav_users WHERE email='broken@new.ru'"));
        },
        [this] {
            EmergencyRegistration::Pupil pupil;
            pupil.classStudy = 6;
            pupil.surname = QStringLiteral("Обрывова");
            pupil.name = QStringLiteral("Вера");
            pupil.patronymic = QStringLiteral("Петровна");
            pupil.email = QStringLiteral("broken@new.ru");
            pupil.password = QStringLiteral("Pass-1234");
            EmergencyRegistration(*m_dataModule).registerPupil(pupil);
        }};

    m_changes << Change{
        QStringLiteral("регистрация эксперта"),
        {QStringLiteral("tav_users"), QStringLiteral("tav_users3add"), QStringLiteral("tav_userseducation")},
        QStringLiteral("SELECT u.surname,u.name,u.roleID,u.schoolID,(SELECT COUNT(*) FROM tav_users3add a WHERE a.user_id=u.id),"
                       "(SELECT GROUP_CONCAT(e.educationListID ORDER BY 1) FROM tav_userseducation e WHERE e.usersID=u.id) "
                       "FROM tav_users u WHERE u.email='broken@expert.ru'"),
        [] {
            sql(QStringLiteral("DELETE a FROM tav_users3add a JOIN tav_users u ON u.id=a.user_id WHERE u.email='broken@expert.ru'"));
            sql(QStringLiteral("DELETE e FROM tav_userseducation e JOIN tav_users u ON u.id=e.usersID WHERE u.email='broken@expert.ru'"));
            sql(QStringLiteral("DELETE FROM tav_users WHERE email='broken@expert.ru'"));
        },
        [this] {
            ExpertRegistration(*m_dataModule).registerExpert({QStringLiteral("Обрывин"), QStringLiteral("Олег"), QStringLiteral("Олегович"),
                                                   QStringLiteral("broken@expert.ru"), QStringLiteral("Secret1"),
                                                   QStringLiteral("+7 900"), {1, 4}});
        }};

    m_changes << Change{
        QStringLiteral("выбор олимпиад ученика"),
        {QStringLiteral("tav_userseducation"), QStringLiteral("tav_usersmentor")},
        QStringLiteral("SELECT 'choice', educationListID, periodsID, classPart FROM tav_userseducation WHERE usersID=900200 "
                       "UNION ALL SELECT 'mentor', educationListID, periodsID, IFNULL(surname,'-') FROM tav_usersmentor "
                       "WHERE usersID=900200 ORDER BY 1,2,3"),
        [] {
            sql(QStringLiteral("DELETE FROM tav_userseducation WHERE usersID=900200"));
            sql(QStringLiteral("DELETE FROM tav_usersmentor WHERE usersID=900200"));
            sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                               "(900200,3,6,8),(900200,12,5,7)"));
            sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,surname) VALUES (900200,3,6,'Наставник')"));
        },
        [this] { OlympiadChoice(*m_dataModule).save(pupilId, 8, {25, 3}, {3}, [](const QString &) { return true; }); }};

    m_changes << Change{
        QStringLiteral("региональные мероприятия ученика"),
        {QStringLiteral("tav_userseducation_reg")},
        QStringLiteral("SELECT educationListID, periodsID, classPart FROM tav_userseducation_reg WHERE usersID=900200 ORDER BY 1,2"),
        [] {
            sql(QStringLiteral("DELETE FROM tav_userseducation_reg WHERE usersID=900200"));
            sql(QStringLiteral("INSERT INTO tav_userseducation_reg (usersID,educationListID,periodsID,classPart) VALUES "
                               "(900200,3,6,8),(900200,3,5,8)"));
        },
        [this] { RegionalEvents(*m_dataModule).save(pupilId, 8, {3, 5, 6}, {3}, [](const QString &) { return true; }); }};

    m_changes << Change{
        QStringLiteral("класс участия"),
        {QStringLiteral("tav_application"), QStringLiteral("tav_application_reg"), QStringLiteral("tav_userseducation")},
        QStringLiteral("SELECT 'stage', classPart FROM tav_application WHERE id=900301 "
                       "UNION ALL SELECT 'regional', GROUP_CONCAT(classPart ORDER BY periodID, educationListID) FROM tav_application_reg "
                       "WHERE userID=900200 UNION ALL SELECT 'choice', classPart FROM tav_userseducation "
                       "WHERE usersID=900200 AND educationListID=12 AND periodsID=6"),
        [] {
            sql(QStringLiteral("DELETE FROM tav_application WHERE userID=900200"));
            sql(QStringLiteral("DELETE FROM tav_application_reg WHERE userID=900200"));
            sql(QStringLiteral("DELETE FROM tav_userseducation WHERE usersID=900200"));
            sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,areaID,classStudy,classPart) "
                               "VALUES (900301,900200,12,1,6,4,8,8)"));
            sql(QStringLiteral("INSERT INTO tav_application_reg (userID,educationListID,periodID,classPart) VALUES "
                               "(900200,2,6,8),(900200,4,6,8),(900200,4,5,8)"));
            sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES (900200,12,6,8)"));
        },
        [this] { changeClassOfParticipation(*m_dataModule, 900301, pupilId, 12, 10); }};

    // The test school: pupils in classes 1, 1, 9, 10, 11, one blocked in class 5, an expert.
    const auto school77 = [] { TestSchool::load(database()); };
    const QString school77State = TestSchool::pupilStateSql();
    const QStringList pupilTables{QStringLiteral("tav_users"), QStringLiteral("tav_users4add"), QStringLiteral("tav_application")};

    m_changes << Change{QStringLiteral("класс обучения группы"), pupilTables, school77State, school77,
                        [this] { ClassTransfer(*m_dataModule).setClass({977001, 977002, 977009}, 7); }};

    // The transfer records the school year; the test school starts without that record.
    m_changes << Change{QStringLiteral("перевод школы в следующий класс"),
                        pupilTables + QStringList{QStringLiteral("tav_classtransfer")}, school77State,
                        [school77] {
                            school77();
                            sql(QStringLiteral("DELETE FROM tav_classtransfer WHERE schoolID=%1").arg(TestSchool::id));
                        },
                        [this] { ClassTransfer(*m_dataModule).transferSchool(TestSchool::id); }};

    m_changes << Change{
        QStringLiteral("численность обучающихся"),
        {QStringLiteral("tav_studentsize")},
        QStringLiteral("SELECT class1,class5,class11,ovz1,ovz11 FROM tav_studentsize WHERE schoolID=%1").arg(TestSchool::id),
        [] { sql(QStringLiteral("DELETE FROM tav_studentsize WHERE schoolID=%1").arg(TestSchool::id)); },
        [this] {
            StudentSizes sizes{};
            for (int k = 0; k < 11; ++k)
                sizes[k] = {20 + k, k % 3};
            StudentSizeStore(*m_dataModule).save(TestSchool::id, sizes);
        }};

    m_changes << Change{
        QStringLiteral("применить к рейтингу"),
        {QStringLiteral("tav_application"), QStringLiteral("tav_winnermo")},
        QStringLiteral("SELECT userID, statusparticipantID FROM tav_application WHERE educationlListID=960 "
                       "UNION ALL SELECT 'пороги', CONCAT_WS('/',prizeWinnerMin,prizeWinnerMax,Winner) FROM tav_winnermo "
                       "WHERE eduID=960 ORDER BY 1"),
        [] {
            sql(QStringLiteral("DELETE FROM tav_winnermo WHERE eduID=960"));
            sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=960"));
            // Scores 20 (winner), 12 (prize-winner), 3 and none (participants).
            sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy,result,"
                               "statusparticipantID) VALUES (900211,960,1,6,9,20,9),(900212,960,1,6,9,12,9),"
                               "(900213,960,1,6,10,3,9),(900214,960,1,6,10,NULL,9)"));
        },
        [this] { SchoolRating(*m_dataModule).apply(RatingFilter{960, {9, 10}, -1, -1}, RatingRule::Thresholds{10, 15, 15.01}); }};

    m_changes << Change{
        QStringLiteral("загрузка баллов из книги"),
        {QStringLiteral("tav_application")},
        QStringLiteral("SELECT COUNT(result), SUM(result) FROM tav_application WHERE educationlListID=961"),
        [this] {
            sql(QStringLiteral("UPDATE tav_application SET result=NULL WHERE educationlListID=961"));
            // The workbook lies outside the output folder: loading it writes no file.
            Workbook book;
            book.setCell(1, 1, QStringLiteral("ФИО"));
            book.setCell(1, 2, QStringLiteral("Балл"));
            for (int i = 1; i <= 201; ++i) {
                book.setCell(i + 1, 1, QStringLiteral("Ученик %1").arg(i));
                book.setCell(i + 1, 2, QString::number(i % 40));
            }
            QString error;
            QVERIFY2(book.save(m_sheets.filePath(QStringLiteral("scores.xlsx")), &error), qPrintable(error));
        },
        [this] {
            XlsxReader sheet;
            if (!sheet.open(m_sheets.filePath(QStringLiteral("scores.xlsx"))))
                qFatal("%s", qPrintable(sheet.errorString()));
            QList<ScoreImport::Pupil> list;
            for (int i = 1; i <= 201; ++i)
                list << ScoreImport::Pupil{901000 + i, QStringLiteral("Ученик %1").arg(i)};
            ScoreImport(*m_dataModule).run(sheet, list);
        }};

    m_changes << Change{
        QStringLiteral("удаление сопровождающего"),
        {QStringLiteral("tav_maintainer")},
        QStringLiteral("SELECT COUNT(*) FROM tav_maintainer WHERE id=900901"),
        [] {
            sql(QStringLiteral("REPLACE INTO tav_maintainer (id,areaID,surname,name,patronymic,hotel,isActive) VALUES "
                               "(900901,4,'Сопровождающий','Без','Заявок',0,1)"));
        },
        [this] { MunicipalApplications(*m_dataModule).deleteMaintainer(900901); }};

    m_changes << Change{
        QStringLiteral("проходной балл"),
        {QStringLiteral("tav_application"), QStringLiteral("tav_educationallist")},
        QStringLiteral("SELECT 'балл', passingScore FROM tav_educationallist WHERE id=962 "
                       "UNION ALL SELECT userID, result FROM tav_application WHERE educationlListID=962 AND levelolimpID=2"),
        [] {
            sql(QStringLiteral("UPDATE tav_educationallist SET passingScore=NULL WHERE id=962"));
            sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=962"));
            sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                               "statusparticipantID,result,classStudy,classPart) VALUES "
                               "(900211,962,1,6,4,101,2,50,9,9),(900212,962,1,6,4,101,2,30,9,9),(900213,962,1,6,4,101,2,41,10,10)"));
        },
        [this] { MunicipalApplications(*m_dataModule).applyPassingScore(962, 40); }};

    m_changes << Change{
        QStringLiteral("сведения муниципальных заявок"),
        {QStringLiteral("tav_application"), QStringLiteral("tav_maintainer")},
        QStringLiteral("SELECT id, actionareaID, hotel, dateIn, dateOut, maintainerID FROM tav_application "
                       "WHERE educationlListID=963 ORDER BY id"),
        [] {
            sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=963"));
            sql(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,areaID,koordID,"
                               "hotel,statusparticipantID,classStudy,classPart) VALUES "
                               "(900401,900211,963,2,6,4,101,0,4,9,9),(900402,900212,963,2,6,4,101,0,4,9,9)"));
        },
        [this] {
            MunicipalApplications(*m_dataModule).setDetails({900401, 900402},
                                                 MunicipalApplications::Details{7, 1, QDate(2026, 11, 24), QDate(2026, 11, 26), 3});
        }};

    // The list of the school stage: ">>" enters every candidate, one statement each.
    m_changes << Change{
        QStringLiteral("список школьного этапа >>"),
        {QStringLiteral("tav_application")},
        QStringLiteral("SELECT userID, levelolimpID, periodID, classStudy, classPart FROM tav_application "
                       "WHERE educationlListID=964 ORDER BY userID"),
        [this] {
            sql(QStringLiteral("DELETE FROM tav_application WHERE educationlListID=964"));
            // The window as the user opens it (a network choice closes every window).
            m_moverWindow = std::make_unique<TFormCreatureListSchool>(m_dataModule.get());
            QVERIFY(m_moverWindow->olympiads()->setCurrentKey(964));
            Q_EMIT m_moverWindow->olympiads()->chosen();
            QCOMPARE(m_moverWindow->mover()->leftModel()->rowCount(), 2);
        },
        [this] { m_moverWindow->mover()->addAll(); }};
}

void AllOrNothingTest::everyChangeIsOneTransaction()
{
    // Every change has more than one statement, and its last one is the commit.
    for (const Change &c : std::as_const(m_changes)) {
        const QStringList &statements = m_statements.value(c.name);
        QVERIFY2(statements.size() >= 2, qPrintable(c.name + QStringLiteral(": ") + statements.join(QLatin1Char(' '))));
        QCOMPARE(statements.count(QStringLiteral("COMMIT")), 1);
    }
    // A few of them, written out, so that a change that lost a statement shows here by name.
    QCOMPARE(m_statements.value(QStringLiteral("экстренная регистрация ученика")),
             (QStringList{"GETareaUser", "INSuser4", "ExistsMailLock", "INSuser4add", "GETnameSchool", "COMMIT"}));
    QCOMPARE(m_statements.value(QStringLiteral("перевод школы в следующий класс")),
             (QStringList{"INSclassTransfer", "countPupilsTransfer", "transferBlockGraduates", "transferApplications",
                          "transferClasses", "COMMIT"}));
    // 201 scores: two updates (at most 200 rows each) and the commit.
    QCOMPARE(m_statements.value(QStringLiteral("загрузка баллов из книги")).size(), 3);
}

void AllOrNothingTest::brokenBeforeEveryStatement_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("statement");
    for (const Change &c : std::as_const(m_changes)) {
        const QStringList &statements = m_statements.value(c.name);
        for (int i = 0; i < statements.size(); ++i)
            QTest::addRow("%s: %d %s", qPrintable(c.name), i + 1, qPrintable(statements.at(i))) << c.name << i + 1;
    }
}

void AllOrNothingTest::brokenBeforeEveryStatement()
{
    QFETCH(QString, change);
    QFETCH(int, statement);
    const Change &c = this->change(change);
    c.prepare();
    const QStringList before = snapshot(c);

    {
        ConnectionKiller killer(*m_dataModule);
        killer.killAtStatement(statement);
        QSignalSpy lamp(m_dataModule.get(), &TDataSC::connectionChanged);
        try {
            c.run();
            QFAIL("the change went through on a dropped connection");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна"))
                         && e.message().contains(QStringLiteral("«Выбор сети»")),
                     qPrintable(e.message()));
        }
        QVERIFY2(killer.fired(), qPrintable(killer.seen().join(QLatin1Char(' '))));
        QCOMPARE(killer.seen().value(statement - 1), m_statements.value(change).at(statement - 1));
        QVERIFY(!m_dataModule->isConnected());
        QCOMPARE(lamp.size(), 1);
        QCOMPARE(lamp.at(0).at(0).toBool(), false);
    }
    // Seen from a fresh session: nothing of the change, no file.
    QCOMPARE(snapshot(c), before);

    reconnect();
    c.prepare();
    c.run();
    QCOMPARE(outcome(c), m_whole.value(change));
}

void AllOrNothingTest::resultCutInTheMiddle()
{
    // The server sends the first rows of a long result, stalls, and the connection is cut
    // before the rest: the list is refused as a whole, with the lamp red and a plain message.
    ConnectionKiller killer(*m_dataModule);
    killer.killWhileTheServerWaits();
    QSignalSpy lamp(m_dataModule.get(), &TDataSC::connectionChanged);
    Statement list(*m_dataModule);
    // Some 40 KB of rows go out before the row that makes the server wait.
    list.setText(QStringLiteral("SELECT `id`, REPEAT('x', 2000) AS `filler`, IF(`id`=%1, SLEEP(120), 0) AS `pause` "
                                "FROM `tav_users` ORDER BY `id`").arg(pupilId));
    try {
        list.open();
        QFAIL("a result cut in the middle was taken as whole");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(e.message()));
    }
    QVERIFY(killer.waitUntilFired());
    QVERIFY(!list.isOpen());
    QVERIFY(!m_dataModule->isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.at(0).at(0).toBool(), false);
}

QTEST_MAIN(AllOrNothingTest)
#include "tst_allornothing.moc"
