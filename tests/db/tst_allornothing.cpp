#include "ConnectionKiller.h"
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "participants/EmergencyRegistration.h"
#include "participants/OlympiadChoice.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Every change made of several statements, broken between two of them by a server that drops
// the connection: the database keeps the whole change or none of it, the program says what
// happened, the lamp turns red, and after a network choice the same change goes through.
class AllOrNothingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void statementsOfEachChange();
    void emergencyRegistration_data();
    void emergencyRegistration();
    void olympiadChoice_data();
    void olympiadChoice();
    void resultCutInTheMiddle();

private:
    static QString database() { return QStringLiteral("olimp_allornothing"); }
    static QVariant scalar(const QString &sql);
    static QStringList rows(const QString &sql);
    static void sql(const QString &text);
    EmergencyRegistration::Pupil pupil(const QString &email) const;
    void reconnect();
    // Runs the change with the connection killed at the chosen statement and checks what the
    // program says and shows.
    void breakAt(const QString &statement, int occurrence, const std::function<void()> &change);

    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<QTemporaryDir> m_base;
    static constexpr int pupilId = 900200;
};

void AllOrNothingTest::initTestCase()
{
    AppEnvironment::setToday(QDate(2026, 10, 5));
    TestServer::createDatabase(database());
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(database()));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID) "
                       "VALUES (%1,4,'Обрывов','Тест','Тестович','obryv@t.ru',12)").arg(pupilId));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy) VALUES (%1,8)").arg(pupilId));
}

void AllOrNothingTest::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    AppEnvironment::setBaseDir(m_base->path());
    if (!m_dataModule->isConnected())
        reconnect();
}

QVariant AllOrNothingTest::scalar(const QString &text)
{
    QSqlQuery query(TestServer::admin(database()));
    if (!query.exec(text) || !query.next())
        qWarning() << query.lastError().text();
    return query.value(0);
}

QStringList AllOrNothingTest::rows(const QString &text)
{
    QSqlQuery query(TestServer::admin(database()));
    if (!query.exec(text))
        qWarning() << query.lastError().text();
    QStringList result;
    while (query.next())
        result << query.value(0).toString();
    return result;
}

void AllOrNothingTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(database()));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

EmergencyRegistration::Pupil AllOrNothingTest::pupil(const QString &email) const
{
    EmergencyRegistration::Pupil p;
    p.classStudy = 6;
    p.surname = QStringLiteral("Обрывова");
    p.name = QStringLiteral("Вера");
    p.patronymic = QStringLiteral("Петровна");
    p.email = email;
    p.password = QStringLiteral("Pass-1234");
    return p;
}

void AllOrNothingTest::reconnect()
{
    // What "Выбор сети" does with the Internet profile.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    QVERIFY(m_dataModule->isConnected());
}

void AllOrNothingTest::breakAt(const QString &statement, int occurrence, const std::function<void()> &change)
{
    ConnectionKiller killer(*m_dataModule);
    killer.killAt(statement, occurrence);
    QSignalSpy lamp(m_dataModule.get(), &TDataSC::connectionChanged);
    try {
        change();
        QFAIL("the change went through on a dropped connection");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(e.message()));
        QVERIFY(e.message().contains(QStringLiteral("«Выбор сети»")));
    }
    QVERIFY2(killer.fired(), qPrintable(killer.seen().join(QLatin1Char(' '))));
    QVERIFY(!m_dataModule->isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.at(0).at(0).toBool(), false);
}

void AllOrNothingTest::statementsOfEachChange()
{
    // The rows of the tests below break each change before every one of its statements; a
    // statement added to a change must get its row there.
    ConnectionKiller recorder(*m_dataModule);
    recorder.disarm();
    EmergencyRegistration(*m_dataModule).registerPupil(pupil(QStringLiteral("list@new.ru")));
    QCOMPARE(recorder.seen(), (QStringList{"ExistsMail", "GETareaUser", "INSuser4", "INSuser4add", "GETnameSchool", "COMMIT"}));

    recorder.disarm();
    OlympiadChoice(*m_dataModule).save(pupilId, 8, {3});
    QCOMPARE(recorder.seen(), (QStringList{"DELeduUser", "DELmentor", "INSeduUser", "INSmentor", "COMMIT"}));
}

void AllOrNothingTest::emergencyRegistration_data()
{
    QTest::addColumn<QString>("statement");
    for (const char *name : {"ExistsMail", "GETareaUser", "INSuser4", "INSuser4add", "GETnameSchool", "COMMIT"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void AllOrNothingTest::emergencyRegistration()
{
    QFETCH(QString, statement);
    const QString email = QStringLiteral("broken-%1@new.ru").arg(statement.toLower());
    const int users = scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt();
    const int adds = scalar(QStringLiteral("SELECT count(*) FROM tav_users4add")).toInt();

    breakAt(statement, 1, [&] { EmergencyRegistration(*m_dataModule).registerPupil(pupil(email)); });

    // Seen from a fresh session: no account, no additional data, no sheet.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users")).toInt(), users);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users4add")).toInt(), adds);
    const QDir folder(m_base->path() + QStringLiteral("/") + EmergencyRegistration::folderName());
    QVERIFY(!folder.exists() || folder.isEmpty());

    reconnect();
    EmergencyRegistration registration(*m_dataModule);
    const QString sheet = registration.registerPupil(pupil(email));
    QVERIFY(QFile::exists(sheet));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users WHERE email='%1'").arg(email)).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM tav_users4add WHERE usersID=%1")
                        .arg(registration.lastUserId())).toInt(), 1);
}

void AllOrNothingTest::olympiadChoice_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("occurrence");
    QTest::newRow("DELeduUser") << "DELeduUser" << 1;
    QTest::newRow("DELmentor") << "DELmentor" << 1;
    QTest::newRow("applications insert") << "INSeduUser" << 1;
    QTest::newRow("mentors insert") << "INSmentor" << 1;
    QTest::newRow("COMMIT") << "COMMIT" << 1;
}

void AllOrNothingTest::olympiadChoice()
{
    QFETCH(QString, statement);
    QFETCH(int, occurrence);
    sql(QStringLiteral("DELETE FROM tav_userseducation WHERE usersID=%1").arg(pupilId));
    sql(QStringLiteral("DELETE FROM tav_usersmentor WHERE usersID=%1").arg(pupilId));
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                       "(%1,3,6,8),(%1,12,5,7)").arg(pupilId));
    sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,surname) VALUES "
                       "(%1,3,6,'Наставник')").arg(pupilId));
    const QString applications = QStringLiteral("SELECT concat_ws('/',educationListID,periodsID,classPart) "
                                                "FROM tav_userseducation WHERE usersID=%1 ORDER BY 1").arg(pupilId);
    const QString mentors = QStringLiteral("SELECT concat_ws('/',educationListID,periodsID,ifnull(surname,'-')) "
                                           "FROM tav_usersmentor WHERE usersID=%1 ORDER BY 1").arg(pupilId);
    const QStringList applicationsBefore = rows(applications);
    const QStringList mentorsBefore = rows(mentors);

    breakAt(statement, occurrence, [&] { OlympiadChoice(*m_dataModule).save(pupilId, 8, {25, 3}); });

    QCOMPARE(rows(applications), applicationsBefore);
    QCOMPARE(rows(mentors), mentorsBefore);

    reconnect();
    OlympiadChoice(*m_dataModule).save(pupilId, 8, {25, 3});
    QCOMPARE(rows(applications), (QStringList{"12/5/7", "25/6/8", "3/6/8"}));
    QCOMPARE(rows(mentors), (QStringList{"25/6/-", "3/6/-"}));
}

void AllOrNothingTest::resultCutInTheMiddle()
{
    // The server sends the first rows of a long result, stalls, and the connection is cut
    // before the rest: the list is refused as a whole, with the lamp red and a plain message.
    QSqlQuery id(m_dataModule->database());
    QVERIFY(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
    const qlonglong connectionId = id.value(0).toLongLong();
    id.finish();
    // The cut comes once the server is really waiting in the middle of the result, however
    // long the machine takes to get there.
    const QString client = QStringLiteral("mariadb --no-defaults --socket='%1' -uroot -N -e").arg(TestServer::socket());
    QProcess killer;
    killer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("until %1 \"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=%2 "
                                 "AND STATE='User sleep'\" | grep -qx 1; do sleep 0.02; done; %1 \"KILL CONNECTION %2\"")
                      .arg(client).arg(connectionId)});
    QVERIFY(killer.waitForStarted());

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
    QVERIFY(killer.waitForFinished(60000));
    QVERIFY(!list.isOpen());
    QVERIFY(!m_dataModule->isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.at(0).at(0).toBool(), false);
    reconnect();
}

QTEST_GUILESS_MAIN(AllOrNothingTest)
#include "tst_allornothing.moc"
