/*
 * Checks the database that TestServer::createDatabase builds as olimp_schema: its lookup rows, the
 * demo accounts, pupils and announcement, the column defaults of a new application, and the
 * procedures tav_deleteUser and changeRole. initTestCase creates the database and connects a
 * TDataSC over NetInternet before any slot runs. Row counts and direct changes go through the
 * administrator connection via scalar and exec. Sign-in, the announcement statement and the
 * refused deletion run on the data module's own connection. The slots that change data pick their
 * users by lowest or highest id.
 */
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "data/Statement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The database as the program finds it: lookups, demo data, column defaults and the two
// stored procedures.
class SchemaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exactlyOneActivePeriod();
    void demoCoordinatorsSignIn();
    void demoAnnouncementIsSingleByteRtf();
    void demoPupils();
    void applicationDefaultsKeepRowsVisible();
    void deleteUserRemovesEverythingOfHim();
    void deleteUserIsAllOrNothing();
    void changeRole();

private:
    int scalar(const QString &sql);
    void exec(const QString &sql);
    int rowsOfUser(int id);

    std::unique_ptr<TDataSC> m_dataModule;
};

void SchemaTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_schema"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_schema")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
}

// Returns the first column of the first row as an int, so a NULL such as MIN over no rows reads as
// 0. A failed query or an empty result stops the whole run with qFatal, because QVERIFY returns
// from the function and cannot hand back a value.
int SchemaTest::scalar(const QString &sql)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schema")));
    if (!query.exec(sql) || !query.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0).toInt();
}

// A failure here marks the calling slot failed, but QVERIFY2 returns only from exec, so the
// caller's following lines still run.
void SchemaTest::exec(const QString &sql)
{
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_schema")));
    QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
}

// Sums the user's rows over nine tables, each matched on the column that table keys users by. A
// pupil with his tav_users row, one tav_users4add row and two applications gives 4; 0 means
// nothing of him is left.
int SchemaTest::rowsOfUser(int id)
{
    const QString n = QString::number(id);
    return scalar(QStringLiteral("SELECT "
                                 "(SELECT COUNT(*) FROM `tav_users` WHERE `id`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_users4add` WHERE `usersID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_users3add` WHERE `user_id`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_userseducation` WHERE `usersID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_userseducation_reg` WHERE `usersID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_application` WHERE `userID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_application_reg` WHERE `userID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_usersmentor` WHERE `usersID`=%1) + "
                                 "(SELECT COUNT(*) FROM `tav_untestedwork` WHERE `user_id`=%1)")
                      .arg(n));
}

void SchemaTest::exactlyOneActivePeriod()
{
    // The insert in applicationDefaultsKeepRowsVisible takes its period from this same condition,
    // so it needs exactly one such row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_periods` WHERE `active`=1")), 1);
}

void SchemaTest::demoCoordinatorsSignIn()
{
    // SignIn::attempt fills schoolID and FIO on the data module. The last check needs demo
    // coordinators in at least two schools.
    QCOMPARE(SignIn::attempt(*m_dataModule, QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!")),
             SignIn::Result::Success);
    QVERIFY(m_dataModule->schoolID > 0);
    QVERIFY(!m_dataModule->FIO.isEmpty());
    QVERIFY(SignIn::isViewAnn(*m_dataModule));
    // Every coordinator's hash is a cost-10 "$2a$" hash.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `roleID`=7 AND `password` NOT LIKE '$2a$10$%'")), 0);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(DISTINCT `schoolID`) FROM `tav_users` WHERE `roleID`=7")) >= 2);
}

void SchemaTest::demoAnnouncementIsSingleByteRtf()
{
    // Binds the role left on TDataSC after the sign-in of the previous slot. Every character must
    // be below 128, so any Cyrillic text has to appear as RTF escapes under the declared code
    // page.
    Statement adv(*m_dataModule, QStringLiteral("GETadv"));
    adv.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    adv.open();
    const QString body = adv.textValue(QStringLiteral("BodyAdv"));
    QVERIFY(body.startsWith(QStringLiteral("{\\rtf")));
    QVERIFY(body.contains(QStringLiteral("\\ansicpg1251")));
    for (const QChar c : body)
        QVERIFY2(c.unicode() < 128, "the announcement must be plain single-byte RTF");
}

void SchemaTest::demoPupils()
{
    // At least 250 pupils over exactly 11 classes, with blocked pupils, pupils without a
    // patronymic, users of role 11 and scored applications at level 1 all present.
    const int pupils = scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `roleID`=4"));
    QVERIFY2(pupils >= 250, qPrintable(QString::number(pupils)));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT A.`classStudy`) FROM `tav_users4add` A "
                                   "JOIN `tav_users` U ON U.`id`=A.`usersID` WHERE U.`roleID`=4")), 11);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `roleID`=4 AND `isActive`=0")) > 0);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `roleID`=4 AND `patronymic` IS NULL")) > 0);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users` WHERE `roleID`=11")) > 0);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_application` WHERE `levelolimpID`=1 AND `result` IS NOT NULL")) > 0);
}

void SchemaTest::applicationDefaultsKeepRowsVisible()
{
    const int pupil = scalar(QStringLiteral("SELECT MIN(`id`) FROM `tav_users` WHERE `roleID`=4"));
    QSqlQuery insert(TestServer::admin(QStringLiteral("olimp_schema")));
    // Sets only five columns, so levelolimpID, statusparticipantID and maintainerID come from
    // their defaults. The inner joins below drop the row unless each default names an existing
    // lookup row, so a count of 1 proves all three do.
    insert.prepare(QStringLiteral(
        "INSERT INTO `tav_application` (`userID`,`educationlListID`,`periodID`,`classStudy`,`classPart`) "
        "VALUES (:user,(SELECT MIN(`id`) FROM `tav_educationallist`),(SELECT `id` FROM `tav_periods` WHERE `active`=1),9,9)"));
    insert.bindValue(QStringLiteral(":user"), pupil);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    const qlonglong id = insert.lastInsertId().toLongLong();
    QVERIFY(id > 0);
    // Windows join these rows with stages, statuses and accompanying persons.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_application` A "
                                   "JOIN `tav_levelolimp` L ON L.`id`=A.`levelolimpID` "
                                   "JOIN `tav_statusparticipant` S ON S.`id`=A.`statusparticipantID` "
                                   "JOIN `tav_maintainer` M ON M.`id`=A.`maintainerID` "
                                   "WHERE A.`id`=%1").arg(id)), 1);
    // Removes the row so the counts of the later slots stay as the demo data left them.
    exec(QStringLiteral("DELETE FROM `tav_application` WHERE `id`=%1").arg(id));
}

void SchemaTest::deleteUserRemovesEverythingOfHim()
{
    // A pupil with data in as many tables as the demo has.
    const int pupil = scalar(QStringLiteral(
        "SELECT A.`userID` FROM `tav_application` A JOIN `tav_usersmentor` M ON M.`usersID`=A.`userID` "
        "JOIN `tav_users4add` D ON D.`usersID`=A.`userID` ORDER BY A.`userID` LIMIT 1"));
    // More than three rows are needed beforehand. Afterwards none may remain, and tav_users must
    // lose exactly one row, so the procedure removes no other user.
    QVERIFY(rowsOfUser(pupil) > 3);
    const int others = scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users`"));
    exec(QStringLiteral("CALL `tav_deleteUser`(4, %1)").arg(pupil));
    QCOMPARE(rowsOfUser(pupil), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM `tav_users`")), others - 1);
}

void SchemaTest::deleteUserIsAllOrNothing()
{
    const int pupil = scalar(QStringLiteral(
        "SELECT A.`userID` FROM `tav_application` A JOIN `tav_users4add` D ON D.`usersID`=A.`userID` "
        "ORDER BY A.`userID` DESC LIMIT 1"));
    // Counted before the trigger exists. The call runs on the data module's connection, and an
    // equal count afterwards shows the earlier deletions of the procedure were undone.
    const int before = rowsOfUser(pupil);
    // The last step fails: nothing of the earlier steps may stay done.
    exec(QStringLiteral("CREATE TRIGGER `refuse_delete` BEFORE DELETE ON `tav_users` FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
    QSqlQuery call(m_dataModule->database());
    QVERIFY(!call.exec(QStringLiteral("CALL `tav_deleteUser`(4, %1)").arg(pupil)));
    exec(QStringLiteral("DROP TRIGGER `refuse_delete`"));
    QCOMPARE(rowsOfUser(pupil), before);
}

void SchemaTest::changeRole()
{
    const int pupil = scalar(QStringLiteral("SELECT MAX(`id`) FROM `tav_users` WHERE `roleID`=4"));
    // The first argument is the new role: the highest-id pupil must afterwards have roleID 11.
    exec(QStringLiteral("CALL `changeRole`(11, %1)").arg(pupil));
    QCOMPARE(scalar(QStringLiteral("SELECT `roleID` FROM `tav_users` WHERE `id`=%1").arg(pupil)), 11);
}

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
