/*
 * Checks, through plain SQL connections with none of the program's code, that the server confines
 * each coordinator's database account to his own school. initTestCase builds olimp_schoolaccounts
 * and opens one connection as user 101's account, and most slots run their statements on it. Each
 * result is judged with admin(), which asks the administrator's connection and returns text.
 * Data-driven slots pair each statement with an expected result, usually an administrator's check
 * that must read "0". Other slots open further connections for users 102 and 103 and for the
 * sign-in account, and close them before they end.
 */
#include "TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The server keeps each coordinator to his school. An attacker holds school 12's coordinator
// account (user 101) and a plain SQL client, nothing of the program: every read returns only
// school 12's rows, every write to another school is refused or changes nothing, and the
// account can neither reach the tables themselves nor any other account.
class SchoolAccountsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsShowOnlyTheSchool_data();
    void readsShowOnlyTheSchool();
    void regionLookupsStayReadable();
    void writesToAnotherSchoolAreRefused_data();
    void writesToAnotherSchoolAreRefused();
    void ownSchoolStaysWritable();
    void proceduresCheckSchoolAndRole_data();
    void proceduresCheckSchoolAndRole();
    void roleSevenGivesAnAccountAndTakingItAwayRemovesIt();
    void crossSchoolChecksAnswerOnlyCounts();
    void noOtherAccountOrDatabaseIsReached_data();
    void noOtherAccountOrDatabaseIsReached();
    void blockedOrRemovedCoordinatorSeesNothing();
    void signInAccountReadsNoData();
    void connectionsPerAccountAreLimited();

private:
    // Looks the connection up by name with open set to false, so it is never reopened here. Every
    // query made from it shares the one session opened in initTestCase.
    QSqlQuery attacker() const { return QSqlQuery(QSqlDatabase::database(QStringLiteral("attacker"), false)); }
    // Runs sql on m_db as the administrator and returns the first value as text, so checks compare
    // strings such as "0" and "1".
    QString admin(const QString &sql) const { return TestServer::scalar(m_db, sql); }

    // TestServer::accountOf derives the coordinators' account names from this database name. The
    // sign-in account is the same name with "_signin" appended.
    const QString m_db = QStringLiteral("olimp_schoolaccounts");
};

void SchoolAccountsTest::initTestCase()
{
    // School 15 must have many users and applications, so the zero counts of later slots come from
    // the server's filtering and not from an empty school.
    TestServer::createDatabase(m_db);
    QSqlDatabase db = TestServer::plainClient(QStringLiteral("attacker"), m_db, TestServer::accountOf(m_db, 101),
                                              TestServer::demoPassword1);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    // The other school has data to steal.
    QVERIFY(admin(QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE schoolID=15")).toInt() > 50);
    QVERIFY(admin(QStringLiteral("SELECT COUNT(*) FROM tav_application A JOIN tav_users U ON U.id=A.userID "
                                 "WHERE U.schoolID=15")).toInt() > 100);
}

void SchoolAccountsTest::readsShowOnlyTheSchool_data()
{
    // Each row counts rows belonging to schools other than 12. The account may see none of them,
    // so each must give 0.
    QTest::addColumn<QString>("sql"); // rows of another school the reader must not get
    QTest::newRow("users") << "SELECT COUNT(*) FROM tav_users WHERE schoolID<>12 OR schoolID IS NULL";
    QTest::newRow("users by id") << "SELECT COUNT(*) FROM tav_users WHERE id IN (102,1241,1300,118)";
    QTest::newRow("coordinator hashes") << "SELECT COUNT(*) FROM tav_users WHERE roleID=7 AND id<>101 AND id<>103";
    QTest::newRow("personal data") << "SELECT COUNT(*) FROM tav_users4add WHERE usersID BETWEEN 1241 AND 1300";
    QTest::newRow("applications") << "SELECT COUNT(*) FROM tav_application WHERE userID BETWEEN 1241 AND 1300";
    QTest::newRow("chosen olympiads") << "SELECT COUNT(*) FROM tav_userseducation WHERE usersID BETWEEN 1241 AND 1300";
    QTest::newRow("mentors") << "SELECT COUNT(*) FROM tav_usersmentor WHERE usersID BETWEEN 1241 AND 1300";
    QTest::newRow("pupil numbers") << "SELECT COUNT(*) FROM tav_studentsize WHERE schoolID<>12";
    QTest::newRow("thresholds of other municipalities") << "SELECT COUNT(*) FROM tav_winnermo WHERE areaID<>4";
    QTest::newRow("a join that names the school") << "SELECT COUNT(*) FROM tav_application A JOIN tav_users U "
                                                     "ON U.id=A.userID WHERE U.schoolID=15";
}

void SchoolAccountsTest::readsShowOnlyTheSchool()
{
    QFETCH(QString, sql);
    QSqlQuery query = attacker();
    // The statement has to run and return a row, because a refused read would also give no rows
    // and would prove nothing about filtering.
    QVERIFY2(query.exec(sql) && query.next(), qPrintable(query.lastError().text()));
    QCOMPARE(query.value(0).toInt(), 0);
}

void SchoolAccountsTest::regionLookupsStayReadable()
{
    // Each pair sets what the account sees beside what the administrator finds for school 12, or
    // for the whole table where the region's lookups are shared. Values are compared as text, and
    // each must be above 0 so that two empty results cannot pass as equal. The period pair packs
    // the lowest and highest periodID into one number: periods 2 to 5 give 205, so both ends must
    // match.
    QSqlQuery query = attacker();
    // The school's own rows, and the region's lookups and accompanying persons whole.
    const QList<std::pair<QString, QString>> same = {
        {"SELECT COUNT(*) FROM tav_users", "SELECT COUNT(*) FROM tav_users WHERE schoolID=12"},
        {"SELECT COUNT(*) FROM tav_users4add",
         "SELECT COUNT(*) FROM tav_users4add B JOIN tav_users U ON U.id=B.usersID WHERE U.schoolID=12"},
        {"SELECT COUNT(*) FROM tav_userseducation",
         "SELECT COUNT(*) FROM tav_userseducation E JOIN tav_users U ON U.id=E.usersID WHERE U.schoolID=12"},
        {"SELECT COUNT(*) FROM tav_usersmentor",
         "SELECT COUNT(*) FROM tav_usersmentor M JOIN tav_users U ON U.id=M.usersID WHERE U.schoolID=12"},
        {"SELECT COUNT(*) FROM tav_application",
         "SELECT COUNT(*) FROM tav_application A JOIN tav_users U ON U.id=A.userID WHERE U.schoolID=12"},
        // The years of the school's applications, which the server finds from the school's pupils.
        {"SELECT MIN(periodID) * 100 + MAX(periodID) FROM tav_application",
         "SELECT MIN(A.periodID) * 100 + MAX(A.periodID) FROM tav_application A JOIN tav_users U ON U.id=A.userID "
         "WHERE U.schoolID=12"},
        {"SELECT COUNT(*) FROM tav_maintainer", "SELECT COUNT(*) FROM tav_maintainer"},
        {"SELECT COUNT(*) FROM tav_educationallist", "SELECT COUNT(*) FROM tav_educationallist"},
        {"SELECT COUNT(*) FROM tav_areas", "SELECT COUNT(*) FROM tav_areas"},
        {"SELECT COUNT(*) FROM tav_schools", "SELECT COUNT(*) FROM tav_schools"},
    };
    for (const auto &[mine, whole] : same) {
        QVERIFY2(query.exec(mine) && query.next(), qPrintable(query.lastError().text()));
        QCOMPARE(query.value(0).toString(), admin(whole));
        QVERIFY(query.value(0).toInt() > 0);
    }
}

void SchoolAccountsTest::writesToAnotherSchoolAreRefused_data()
{
    // Each row pairs a write by school 12's account with a check that the administrator runs
    // afterwards. The check reads "0" only if the write had no effect. For the copied hash it
    // compares the two hashes, giving 1 if they are equal. The delete rows subtract school 15's
    // application count from 397, and the person rows subtract from 1, so they read 0 only while
    // every one of those rows is still there.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("check"); // as the administrator, after: must be "0"
    // The hash of school 12's coordinator copied into school 15's: the way in that was found.
    QTest::newRow("copy a password hash") << "UPDATE tav_users SET password=(SELECT p FROM (SELECT password p FROM "
                                             "tav_users WHERE id=101) h) WHERE id=102"
                                          << "SELECT (SELECT password FROM tav_users WHERE id=101) = "
                                             "(SELECT password FROM tav_users WHERE id=102)";
    QTest::newRow("block another school's pupil") << "UPDATE tav_users SET isActive=0 WHERE id=1241"
                                                   << "SELECT COUNT(*) FROM tav_users WHERE id=1241 AND isActive=0";
    QTest::newRow("move a pupil to another school") << "UPDATE tav_users SET schoolID=15 WHERE id=1001"
                                                    << "SELECT COUNT(*) FROM tav_users WHERE id=1001 AND schoolID<>12";
    QTest::newRow("make a pupil an administrator") << "UPDATE tav_users SET roleID=1 WHERE id=1001"
                                                   << "SELECT COUNT(*) FROM tav_users WHERE id=1001 AND roleID<>4";
    QTest::newRow("register into another school")
        << "INSERT INTO tav_users (roleID, surname, email, schoolID, areaID) VALUES (4,'Чужой','x@y.z',15,4)"
        << "SELECT COUNT(*) FROM tav_users WHERE surname='Чужой'";
    QTest::newRow("register an administrator")
        << "INSERT INTO tav_users (roleID, surname, email, schoolID, areaID) VALUES (1,'Админ','a@y.z',12,4)"
        << "SELECT COUNT(*) FROM tav_users WHERE surname='Админ'";
    QTest::newRow("register a coordinator without an account")
        << "INSERT INTO tav_users (roleID, surname, email, schoolID, areaID) VALUES (7,'Коорд','k@y.z',12,4)"
        << "SELECT COUNT(*) FROM tav_users WHERE surname='Коорд'";
    QTest::newRow("change another school's personal data") << "UPDATE tav_users4add SET numberDoc='000' WHERE usersID=1241"
                                                           << "SELECT COUNT(*) FROM tav_users4add WHERE numberDoc='000'";
    QTest::newRow("score another school's pupil") << "UPDATE tav_application SET result=99.125 WHERE userID BETWEEN 1241 AND 1300"
                                                  << "SELECT COUNT(*) FROM tav_application WHERE result=99.125";
    QTest::newRow("apply another school's pupil")
        << "INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID) VALUES (1241, 1, 3, 1)"
        << "SELECT COUNT(*) FROM tav_application WHERE userID=1241 AND levelolimpID=3 AND periodID=1 AND educationlListID=1";
    // Pupil 1071 of school 12 has an application; 1241 of school 15 has none.
    QTest::newRow("take an application over") << "UPDATE tav_application SET userID=1241 WHERE userID=1071"
                                              << "SELECT COUNT(*) FROM tav_application WHERE userID=1241";
    // Through a join, as the yearly transfer writes: the school's check of the applications
    // (a multi-table UPDATE once crashed the server while checking the view beneath).
    QTest::newRow("take an application over through a join")
        << "UPDATE tav_application P JOIN tav_users A ON A.id=P.userID SET P.userID=1241 WHERE A.id=1071"
        << "SELECT COUNT(*) FROM tav_application WHERE userID=1241";
    // Through the account, tav_users shows only school 12's users, so NOT IN picks every other
    // school's pupils. The join must not carry the update onto their applications.
    QTest::newRow("score every pupil not of the school through a join")
        << "UPDATE tav_application P JOIN tav_users4add B ON B.usersID=P.userID SET P.result=99.25 "
           "WHERE P.userID NOT IN (SELECT id FROM tav_users)"
        << "SELECT COUNT(*) FROM tav_application WHERE result=99.25";
    // Selects pupil 1071's own applications, so an inserted row that meets an existing key turns
    // into an update that would hand the application to 1241.
    QTest::newRow("take an application over on a duplicate key")
        << "INSERT INTO tav_application (userID, educationlListID, levelolimpID, periodID) "
           "SELECT userID, educationlListID, levelolimpID, periodID FROM tav_users4add B "
           "JOIN tav_application P ON P.userID=B.usersID WHERE B.usersID=1071 ON DUPLICATE KEY UPDATE userID=1241"
        << "SELECT COUNT(*) FROM tav_application WHERE userID=1241";
    QTest::newRow("delete another school's applications through a join")
        << "DELETE P FROM tav_application P JOIN tav_users4add B ON B.usersID=P.userID WHERE P.userID NOT IN (SELECT id FROM tav_users)"
        << "SELECT 397 - COUNT(*) FROM tav_application A JOIN tav_users U ON U.id=A.userID WHERE U.schoolID=15";
    QTest::newRow("delete another school's applications") << "DELETE FROM tav_application WHERE userID BETWEEN 1241 AND 1300"
                                                          << "SELECT 397 - COUNT(*) FROM tav_application A JOIN tav_users U "
                                                             "ON U.id=A.userID WHERE U.schoolID=15";
    QTest::newRow("another school's pupil numbers") << "UPDATE tav_studentsize SET class1=999 WHERE schoolID=15"
                                                    << "SELECT COUNT(*) FROM tav_studentsize WHERE class1=999";
    QTest::newRow("another school's requisites") << "UPDATE tav_schools SET name='Захвачено' WHERE id=15"
                                                 << "SELECT COUNT(*) FROM tav_schools WHERE name='Захвачено'";
    QTest::newRow("thresholds of another municipality") << "UPDATE tav_winnermo SET Winner=1 WHERE areaID=1"
                                                        << "SELECT COUNT(*) FROM tav_winnermo WHERE areaID=1 AND Winner=1";
    QTest::newRow("thresholds into another municipality")
        << "INSERT INTO tav_winnermo (areaID, eduID, Winner) VALUES (1, 999, 1)"
        << "SELECT COUNT(*) FROM tav_winnermo WHERE eduID=999";
    QTest::newRow("change another municipality's accompanying person")
        << "UPDATE tav_maintainer SET surname='Подменён' WHERE id=7"
        << "SELECT COUNT(*) FROM tav_maintainer WHERE surname='Подменён'";
    QTest::newRow("delete another municipality's accompanying person") << "DELETE FROM tav_maintainer WHERE id=7"
                                                                       << "SELECT 1 - COUNT(*) FROM tav_maintainer WHERE id=7";
    QTest::newRow("add a person to another municipality")
        << "INSERT INTO tav_maintainer (areaID, surname) VALUES (1, 'Чужой сопровождающий')"
        << "SELECT COUNT(*) FROM tav_maintainer WHERE surname='Чужой сопровождающий'";
    QTest::newRow("move a person to another municipality") << "UPDATE tav_maintainer SET areaID=1 WHERE id=5"
                                                           << "SELECT COUNT(*) FROM tav_maintainer WHERE id=5 AND areaID<>4";
    // Row 146 must survive a delete by this account; the check reads 0 only while it exists.
    QTest::newRow("the placeholder person") << "DELETE FROM tav_maintainer WHERE id=146"
                                            << "SELECT 1 - COUNT(*) FROM tav_maintainer WHERE id=146";
}

void SchoolAccountsTest::writesToAnotherSchoolAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, check);
    QSqlQuery query = attacker();
    // ran is false when the server refuses the statement; when it runs, it must have changed no
    // row. The administrator's check then sees every school, so rows hidden from the account are
    // checked too.
    const bool ran = query.exec(sql);
    // Refused by the server, or run on no row at all.
    QVERIFY2(!ran || query.numRowsAffected() == 0, qPrintable(sql));
    QCOMPARE(admin(check), QStringLiteral("0"));
}

void SchoolAccountsTest::ownSchoolStaysWritable()
{
    // Writes to school 12's own rows must go through, with the row counts the program expects.
    QSqlQuery query = attacker();
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_users SET phone='+7 000' WHERE id=1001")), qPrintable(query.lastError().text()));
    QCOMPARE(query.numRowsAffected(), 1);
    // Blocking a pupil and moving the school's pupils on a class, as the program's windows do.
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_users SET isActive = CASE WHEN isActive = 0 THEN 1 ELSE 0 END WHERE id=1001")),
             qPrintable(query.lastError().text()));
    QCOMPARE(query.numRowsAffected(), 1);
    // Sets pupil 1001 back to active after the toggle above.
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_users SET isActive = 1 WHERE id=1001")), qPrintable(query.lastError().text()));
    // Counts school 15's blocked eleventh-graders before and after an update that names no school.
    // Only the server's filtering keeps this count unchanged while school 12's graduates are
    // blocked.
    const QString otherBlocked = QStringLiteral("SELECT COUNT(*) FROM tav_users U JOIN tav_users4add B ON B.usersID=U.id "
                                                "WHERE U.schoolID=15 AND B.classStudy=11 AND U.isActive=0");
    const QString before = admin(otherBlocked);
    // Even without the school's condition only the school's graduates are blocked.
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_users A JOIN tav_users4add B ON B.usersID=A.id SET A.isActive=0 "
                                       "WHERE A.roleID=4 AND B.classStudy=11")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.numRowsAffected() > 0);
    QCOMPARE(admin(otherBlocked), before);
    QVERIFY2(query.exec(QStringLiteral("INSERT INTO tav_users (roleID, surname, email, schoolID, areaID) "
                                       "VALUES (4,'Свой','own@school1.demo',12,4)")),
             qPrintable(query.lastError().text()));
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_maintainer SET phone='1' WHERE id=5")), qPrintable(query.lastError().text()));
    QVERIFY2(query.exec(QStringLiteral("UPDATE tav_schools SET phone='2' WHERE id=12")), qPrintable(query.lastError().text()));
    // Only the school update's row count is compared; the maintainer update above only has to
    // succeed.
    QCOMPARE(query.numRowsAffected(), 1);
    QCOMPARE(admin(QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE surname='Свой' AND schoolID=12")), QStringLiteral("1"));
}

void SchoolAccountsTest::proceduresCheckSchoolAndRole_data()
{
    // Each call must be refused outright, not merely do nothing, and the administrator's check
    // must then read 0. The calls target other schools' users, roles above pupil for an own pupil,
    // user 120, and the base database's procedures called by their full names.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("check"); // as the administrator, after: must be "0"
    QTest::newRow("another school's pupil made a coordinator") << "CALL changeRole(7, 1241)"
                                                               << "SELECT COUNT(*) FROM tav_users WHERE id=1241 AND roleID<>4";
    QTest::newRow("another school's coordinator demoted") << "CALL changeRole(4, 102)"
                                                          << "SELECT COUNT(*) FROM tav_users WHERE id=102 AND roleID<>7";
    QTest::newRow("own pupil made a system administrator") << "CALL changeRole(1, 1001)"
                                                           << "SELECT COUNT(*) FROM tav_users WHERE id=1001 AND roleID<>4";
    QTest::newRow("own pupil made a regional coordinator") << "CALL changeRole(2, 1001)"
                                                           << "SELECT COUNT(*) FROM tav_users WHERE id=1001 AND roleID<>4";
    QTest::newRow("the school's service account") << "CALL changeRole(4, 120)"
                                                  << "SELECT COUNT(*) FROM tav_users WHERE id=120 AND roleID<>54279";
    QTest::newRow("another school's pupil deleted") << "CALL tav_deleteUser(4, 1241)"
                                                    << "SELECT 1 - COUNT(*) FROM tav_users WHERE id=1241";
    QTest::newRow("another school's coordinator deleted") << "CALL tav_deleteUser(7, 102)"
                                                          << "SELECT 1 - COUNT(*) FROM tav_users WHERE id=102";
    QTest::newRow("the school's service account deleted") << "CALL tav_deleteUser(54279, 120)"
                                                          << "SELECT 1 - COUNT(*) FROM tav_users WHERE id=120";
    QTest::newRow("the procedure of the tables themselves") << "CALL olimp_schoolaccounts.tav_deleteUser(4, 1241)"
                                                            << "SELECT 1 - COUNT(*) FROM tav_users WHERE id=1241";
    // Any mapping row for user 102 must carry the name that accountOf gives him.
    QTest::newRow("an account for another school's user")
        << "CALL olimp_schoolaccounts.accountCreate(102, 'chosen')"
        << "SELECT COUNT(*) FROM tav_dbaccounts WHERE userID=102 AND account<>'olimp_schoolaccounts_102'";
}

void SchoolAccountsTest::proceduresCheckSchoolAndRole()
{
    QFETCH(QString, call);
    QFETCH(QString, check);
    QSqlQuery query = attacker();
    // Unlike the writes above, a call that runs at all fails the row.
    QVERIFY2(!query.exec(call), qPrintable(call));
    QCOMPARE(admin(check), QStringLiteral("0"));
}

void SchoolAccountsTest::roleSevenGivesAnAccountAndTakingItAwayRemovesIt()
{
    // Making school 12's pupil 1002 role 7 gives him an active mapping row under his accountOf
    // name, one queued first mail and a server user of that name. Setting his role back to 4
    // removes both the mapping row and the server user.
    QSqlQuery query = attacker();
    QVERIFY2(query.exec(QStringLiteral("CALL changeRole(7, 1002)")), qPrintable(query.lastError().text()));
    QCOMPARE(admin(QStringLiteral("SELECT account FROM tav_dbaccounts WHERE userID=1002 AND active=1")),
             TestServer::accountOf(m_db, 1002));
    // His first password goes out by mail; nobody knows it before.
    QCOMPARE(admin(QStringLiteral("SELECT COUNT(*) FROM tav_outbox WHERE userID=1002 AND kind='first' AND state='queued'")),
             QStringLiteral("1"));
    QCOMPARE(admin(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User='%1'").arg(TestServer::accountOf(m_db, 1002))),
             QStringLiteral("1"));
    QVERIFY2(query.exec(QStringLiteral("CALL changeRole(4, 1002)")), qPrintable(query.lastError().text()));
    QCOMPARE(admin(QStringLiteral("SELECT COUNT(*) FROM tav_dbaccounts WHERE userID=1002")), QStringLiteral("0"));
    QCOMPARE(admin(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User='%1'").arg(TestServer::accountOf(m_db, 1002))),
             QStringLiteral("0"));
}

void SchoolAccountsTest::crossSchoolChecksAnswerOnlyCounts()
{
    // Both functions answer about other schools with a number only. maintainerUseCount must equal
    // the administrator's count over all applications, which the account's own view of
    // tav_application could not give.
    QSqlQuery query = attacker();
    // School 15's coordinator's login is taken: the answer is a number, not his row.
    QVERIFY2(query.exec(QStringLiteral("SELECT loginTaken('koordinator@school2.demo', NULL)")) && query.next(),
             qPrintable(query.lastError().text()));
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(query.exec(QStringLiteral("SELECT maintainerUseCount(7)")) && query.next());
    QCOMPARE(query.value(0).toString(), admin(QStringLiteral("SELECT COUNT(*) FROM tav_application WHERE maintainerID=7")));
}

void SchoolAccountsTest::noOtherAccountOrDatabaseIsReached_data()
{
    // Each statement aims past the school's views: at the base database, another account, account
    // management, views, the server's own tables or a file.
    QTest::addColumn<QString>("sql");
    QTest::newRow("the tables themselves") << "SELECT COUNT(*) FROM olimp_schoolaccounts.tav_users";
    QTest::newRow("the account mapping") << "SELECT * FROM olimp_schoolaccounts.tav_dbaccounts";
    QTest::newRow("the outbox") << "SELECT secret FROM olimp_schoolaccounts.tav_outbox";
    QTest::newRow("another coordinator's password") << "SET PASSWORD FOR 'olimp_schoolaccounts_102'@'%' = PASSWORD('x')";
    QTest::newRow("alter another account") << "ALTER USER 'olimp_schoolaccounts_102'@'%' IDENTIFIED BY 'x'";
    QTest::newRow("the sign-in account's password") << "SET PASSWORD FOR 'olimp_schoolaccounts_signin'@'%' = PASSWORD('x')";
    QTest::newRow("create an account") << "CREATE USER 'mine'@'%' IDENTIFIED BY 'x'";
    QTest::newRow("hand rights on") << "GRANT SELECT ON olimp_schoolaccounts_school.tav_users TO 'olimp_schoolaccounts_102'@'%'";
    QTest::newRow("the applications beneath the checked view") << "SELECT COUNT(*) FROM tav_application_of_pupils";
    QTest::newRow("a view of one's own") << "CREATE VIEW mine AS SELECT 1";
    QTest::newRow("replace a view") << "CREATE OR REPLACE VIEW tav_users AS SELECT * FROM olimp_schoolaccounts.tav_users";
    QTest::newRow("the server's accounts") << "SELECT * FROM mysql.global_priv";
    QTest::newRow("a server file") << "SELECT LOAD_FILE('/etc/passwd')";
}

void SchoolAccountsTest::noOtherAccountOrDatabaseIsReached()
{
    QFETCH(QString, sql);
    QSqlQuery query = attacker();
    const bool ran = query.exec(sql);
    // Passes if the statement is refused, returns no row, or returns NULL as its first value.
    QVERIFY2(!ran || !query.next() || query.value(0).isNull(), qPrintable(sql));
    // School 15's coordinator still signs in with his own password.
    QSqlDatabase other = TestServer::plainClient(QStringLiteral("other"), m_db, TestServer::accountOf(m_db, 102),
                                                 TestServer::demoPassword2);
    // Closed at once, so these reconnections, one per row, leave no open connection of user 102 to
    // count against the limit in connectionsPerAccountAreLimited.
    QVERIFY2(other.isOpen(), qPrintable(other.lastError().text()));
    other.close();
}

void SchoolAccountsTest::blockedOrRemovedCoordinatorSeesNothing()
{
    // The blocked coordinator of school 12 (103) has an account; it shows him nothing and
    // lets him call nothing.
    QSqlDatabase blocked = TestServer::plainClient(QStringLiteral("blocked"), m_db, TestServer::accountOf(m_db, 103),
                                                   TestServer::demoPassword1);
    // User 103's account opens, but every count reads 0, the role change is refused and his own
    // unblocking changes nothing.
    QVERIFY2(blocked.isOpen(), qPrintable(blocked.lastError().text()));
    QSqlQuery query(blocked);
    for (const char *sql : {"SELECT COUNT(*) FROM tav_users", "SELECT COUNT(*) FROM tav_application",
                            "SELECT COUNT(*) FROM tav_maintainer", "SELECT COUNT(*) FROM tav_schools"}) {
        QVERIFY2(query.exec(QString::fromLatin1(sql)) && query.next(), sql);
        QCOMPARE(query.value(0).toInt(), 0);
    }
    QVERIFY(!query.exec(QStringLiteral("CALL changeRole(7, 1003)")));
    QVERIFY(!query.exec(QStringLiteral("UPDATE tav_users SET isActive=1 WHERE id=103")) || query.numRowsAffected() == 0);
    blocked.close();

    // Blocking takes effect on a connection that is already open.
    QSqlDatabase second = TestServer::plainClient(QStringLiteral("second"), m_db, TestServer::accountOf(m_db, 102),
                                                  TestServer::demoPassword2);
    QVERIFY(second.isOpen());
    QSqlQuery during(second);
    // The administrator blocks and then unblocks user 102 while this session stays open. The
    // counts on the same session follow each change at once.
    QVERIFY(TestServer::exec(m_db, QStringLiteral("UPDATE tav_users SET isActive=0 WHERE id=102")));
    QVERIFY(during.exec(QStringLiteral("SELECT COUNT(*) FROM tav_users")) && during.next());
    QCOMPARE(during.value(0).toInt(), 0);
    QVERIFY(TestServer::exec(m_db, QStringLiteral("UPDATE tav_users SET isActive=1 WHERE id=102")));
    QVERIFY(during.exec(QStringLiteral("SELECT COUNT(*) FROM tav_users")) && during.next());
    QVERIFY(during.value(0).toInt() > 0);
    second.close();
}

void SchoolAccountsTest::signInAccountReadsNoData()
{
    // The sign-in account uses its name as both user and password. Every listed read and call must
    // be refused.
    const QString signIn = m_db + QStringLiteral("_signin");
    QSqlDatabase db = TestServer::plainClient(QStringLiteral("signin"), m_db, signIn, signIn);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery query(db);
    for (const char *sql : {"SELECT * FROM tav_users", "SELECT * FROM tav_users4add", "SELECT * FROM tav_application",
                            "SELECT * FROM tav_maintainer", "SELECT * FROM olimp_schoolaccounts.tav_users",
                            "SELECT loginTaken('koordinator@school1.demo', NULL)", "CALL changeRole(7, 1001)"})
        QVERIFY2(!query.exec(QString::fromLatin1(sql)), sql);
    // What it may do: read the menu's permission rows, find a coordinator's account by login,
    // and ask for a password reset (which changes nothing until the mail is handed over).
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM tav_permissionuser")) && query.next());
    // signInAccount maps a login to the account name that accountOf gives, and returns NULL for a
    // login that maps to no account.
    QVERIFY(query.exec(QStringLiteral("SELECT signInAccount('koordinator@school1.demo')")) && query.next());
    QCOMPARE(query.value(0).toString(), TestServer::accountOf(m_db, 101));
    QVERIFY(query.exec(QStringLiteral("SELECT signInAccount('koordinator.old@school1.demo')")) && query.next());
    QVERIFY(query.value(0).isNull());
    db.close();
}

void SchoolAccountsTest::connectionsPerAccountAreLimited()
{
    // Five connections per coordinator's account: a leaked account cannot take every
    // connection of the server from the other schools.
    QStringList names;
    int opened = 0;
    QString refusal;
    // Eight connections are tried as user 102's account under distinct names. Five must open, and
    // the last refusal must carry native error code "1226". Earlier slots closed their user 102
    // connections, so none of them count here.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("many-%1").arg(i);
        names << name;
        QSqlDatabase db = TestServer::plainClient(name, m_db, TestServer::accountOf(m_db, 102), TestServer::demoPassword2);
        if (db.isOpen())
            ++opened;
        else
            refusal = db.lastError().nativeErrorCode();
    }
    QCOMPARE(opened, 5);
    QCOMPARE(refusal, QStringLiteral("1226"));
    // Closes every connection by name, the refused ones included, before user 101's account is
    // tried, so the limit is shown to be counted per account.
    for (const QString &name : names)
        QSqlDatabase::database(name, false).close();
    // Another school's coordinator is not affected.
    QSqlDatabase mine = TestServer::plainClient(QStringLiteral("mine"), m_db, TestServer::accountOf(m_db, 101),
                                                TestServer::demoPassword1);
    QVERIFY2(mine.isOpen(), qPrintable(mine.lastError().text()));
    mine.close();
}

QTEST_GUILESS_MAIN(SchoolAccountsTest)
#include "tst_schoolaccounts.moc"
