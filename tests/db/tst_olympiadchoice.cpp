/*
 * Checks OlympiadChoice against a test database: which olympiads it offers, which ones it reads as
 * a pupil's current choices, and how save() replaces them. initTestCase adds one pupil (900100,
 * class 8, school 12) and a closed olympiad once. init() rewrites that pupil's choices and mentor
 * rows before every test, so each test starts from two current choices (3 and 25 in period 6) and
 * one earlier choice. Setup writes go through the admin connection in sql(). Results are read back
 * through the program's own connection in rows(), as "olympiad/period/detail" strings.
 */
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "participants/OlympiadChoice.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// A pupil's chosen olympiads of the current period: what is offered, read and replaced.
class OlympiadChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void offersOnlyActiveSecondaryFirstTours();
    void saveReplacesCurrentPeriodOnly();
    void failedSaveKeepsOldChoices_data();
    void failedSaveKeepsOldChoices();

private:
    void sql(const QString &text);
    QStringList rows(const QString &table);

    std::unique_ptr<TDataSC> m_dataModule;
    // Must match the id inserted into tav_users in initTestCase, which every SQL string here also
    // uses literally.
    static constexpr int pupil = 900100;
};

void OlympiadChoiceTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_olympiadchoice"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_olympiadchoice")));
    // Without this connection no later call on the data module has a server to reach, so the whole
    // case stops here.
    QVERIFY(m_dataModule->changeNET(NetInternet));
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID) "
                       "VALUES (900100,4,'Тестов','Тест','Тестович','t@t.ru',12)"));
    sql(QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy) VALUES (900100,8)"));
    // Inactive, so offersOnlyActiveSecondaryFirstTours can check that id 901 is not offered.
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive) VALUES "
                       "(901,'Астрономия (закрыта)',0,0)"));
}

void OlympiadChoiceTest::init()
{
    // Clearing both tables first keeps rows written by an earlier test's save() out of the next
    // test's expectations.
    sql(QStringLiteral("DELETE FROM tav_userseducation WHERE usersID=900100"));
    sql(QStringLiteral("DELETE FROM tav_usersmentor WHERE usersID=900100"));
    // Current period (6): an olympiad no longer offered; an earlier period: one of each.
    sql(QStringLiteral("INSERT INTO tav_userseducation (usersID,educationListID,periodsID,classPart) VALUES "
                       "(900100,3,6,8),(900100,25,6,8),(900100,12,5,7)"));
    sql(QStringLiteral("INSERT INTO tav_usersmentor (usersID,educationListID,periodsID,surname) VALUES "
                       "(900100,3,6,'Наставник'),(900100,12,5,'Прошлый')"));
}

void OlympiadChoiceTest::sql(const QString &text)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_olympiadchoice")));
    // A failing setup statement is recorded as a failure that carries the server's own error text.
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

QStringList OlympiadChoiceTest::rows(const QString &table)
{
    QSqlQuery query(m_dataModule->database());
    // Any table other than tav_userseducation is read with its surname column, with null shown as
    // '-'; for example, a bare mentor row for olympiad 1 in period 6 reads "1/6/-".
    const bool application = table == QLatin1String("tav_userseducation");
    // Sorting by period and then by olympiad makes the lists comparable: the earlier period's row
    // comes first, for example "12/5/7" before "1/6/8".
    query.exec(QStringLiteral("SELECT concat_ws('/',educationListID,periodsID,%1) FROM %2 WHERE usersID=900100 "
                              "ORDER BY periodsID,educationListID")
                   .arg(application ? QStringLiteral("classPart") : QStringLiteral("ifnull(surname,'-')"), table));
    QStringList result;
    while (query.next())
        result << query.value(0).toString();
    return result;
}

void OlympiadChoiceTest::offersOnlyActiveSecondaryFirstTours()
{
    OlympiadChoice choice(*m_dataModule);
    QList<int> ids;
    for (const auto &entry : choice.offered()) {
        ids << entry.first;
        // Names containing "II" or the digit 2 mark later tours, so none of them may be offered.
        QVERIFY2(!entry.second.contains(QLatin1String("II")) && !entry.second.contains(QLatin1Char('2')),
                 qPrintable(entry.second));
    }
    QVERIFY(ids.contains(1) && ids.contains(24));
    QVERIFY(!ids.contains(25)); // "II тур"
    QVERIFY(!ids.contains(26)); // "тур 2"
    QVERIFY(!ids.contains(27)); // elementary school
    QVERIFY(!ids.contains(901)); // inactive
    // The current choices include 25 even though it is not offered. chosen() returns what was
    // saved for the current period and leaves out period 5.
    QCOMPARE(choice.chosen(pupil), (QList<int>{3, 25}));
}

void OlympiadChoiceTest::saveReplacesCurrentPeriodOnly()
{
    OlympiadChoice choice(*m_dataModule);
    // Saved over what was read just before: nothing to ask.
    const auto never = [](const QString &question) {
        qWarning("asked: %s", qPrintable(question));
        return false;
    };
    // Passing what chosen() just returned as the state read before saving means nothing changed in
    // between, so save() has to succeed without asking.
    QVERIFY(choice.save(pupil, 8, {1, 5, 19}, choice.chosen(pupil), never));
    QCOMPARE(rows(QStringLiteral("tav_userseducation")), (QStringList{"12/5/7", "1/6/8", "5/6/8", "19/6/8"}));
    // Mentor rows are bare again; the earlier period's mentor stays.
    QCOMPARE(rows(QStringLiteral("tav_usersmentor")), (QStringList{"12/5/Прошлый", "1/6/-", "5/6/-", "19/6/-"}));
    // An empty choice is refused with AppError, and the next check shows the three saved choices
    // stay in place.
    QVERIFY_THROWS_EXCEPTION(AppError, choice.save(pupil, 8, {}, choice.chosen(pupil), never));
    QCOMPARE(choice.chosen(pupil), (QList<int>{1, 5, 19}));
}

void OlympiadChoiceTest::failedSaveKeepsOldChoices_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("applications insert fails") << "tav_userseducation";
    // The trigger fires only on the second table, so the applications are already written when the
    // save fails; the comparison then shows they were undone as well.
    QTest::newRow("mentor insert fails after the applications") << "tav_usersmentor";
}

void OlympiadChoiceTest::failedSaveKeepsOldChoices()
{
    QFETCH(QString, table);
    const QStringList applications = rows(QStringLiteral("tav_userseducation"));
    const QStringList mentors = rows(QStringLiteral("tav_usersmentor"));
    // SIGNAL makes every insert into the chosen table fail with the message 'broken'.
    sql(QStringLiteral("CREATE TRIGGER break_save BEFORE INSERT ON %1 FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='broken'").arg(table));
    OlympiadChoice choice(*m_dataModule);
    // The callback always answers yes, so a question cannot be what stops the save; only the
    // trigger's error can.
    QVERIFY_THROWS_EXCEPTION(AppError, choice.save(pupil, 8, {1, 5}, choice.chosen(pupil), [](const QString &) { return true; }));
    // Dropped here so the trigger does not break the other data row or the later tests.
    sql(QStringLiteral("DROP TRIGGER break_save"));
    QCOMPARE(rows(QStringLiteral("tav_userseducation")), applications);
    QCOMPARE(rows(QStringLiteral("tav_usersmentor")), mentors);
}

QTEST_GUILESS_MAIN(OlympiadChoiceTest)
#include "tst_olympiadchoice.moc"
