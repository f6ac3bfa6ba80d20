/*
 * Loads school 77 and its people into a test database by running a fixed list of statements as the
 * administrator, in order. First it deletes applications, extra rows and users with ids
 * 977000–977099, plus the school's student-size and class-transfer rows. Then it replaces the
 * school row and inserts seven users, their class rows and five applications. Rows keyed by a user
 * id are deleted before the users themselves. pupilState runs pupilStateSql through
 * TestServer::scalar to read back the result of a change in one string.
 */
#include "TestSchool.h"

#include "TestServer.h"

#include <QStringList>

void TestSchool::load(const QString &database)
{
    const QStringList statements = {
        QStringLiteral("DELETE FROM tav_application WHERE userID BETWEEN 977000 AND 977099"),
        QStringLiteral("DELETE FROM tav_users4add WHERE usersID BETWEEN 977000 AND 977099"),
        QStringLiteral("DELETE FROM tav_users WHERE id BETWEEN 977000 AND 977099"),
        QStringLiteral("DELETE FROM tav_studentsize WHERE schoolID=77"),
        QStringLiteral("DELETE FROM tav_classtransfer WHERE schoolID=77"),
        QStringLiteral("REPLACE INTO tav_schools (id,area_id,name,fullname,adress,phone,email,schoolstatusID) VALUES "
                       "(77,4,'Тестовая школа','Полное имя тестовой школы',NULL,NULL,NULL,1)"),
        QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID,isActive) VALUES "
                       "(977001,4,'Первый','А',NULL,'a1@t.ru',77,1),(977002,4,'Первая','Б','В','a2@t.ru',77,1),"
                       "(977009,4,'Девятый','В','Г','a9@t.ru',77,1),(977010,4,'Десятый','Г','Д','a10@t.ru',77,1),"
                       "(977011,4,'Выпускник','Д','Е','a11@t.ru',77,1),(977005,4,'Блокированный','Е','Ж','a5@t.ru',77,0),"
                       "(977050,11,'Эксперт','Ж','З','e@t.ru',77,1)"),
        QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy) VALUES (977001,1),(977002,1),(977009,9),"
                       "(977010,10),(977011,11),(977005,5),(977050,NULL)"),
        QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,classStudy,classPart) VALUES "
                       "(977001,12,1,6,1,1),(977009,12,1,6,9,9),(977009,12,1,5,8,8),(977010,3,1,6,10,10),"
                       "(977011,3,1,6,11,11)"),
    };
    for (const QString &statement : statements) {
        // Any statement that fails stops the whole test program, so no test runs on a half-loaded
        // school.
        if (!TestServer::exec(database, statement))
            qFatal("the test school could not be loaded");
    }
}

QString TestSchool::pupilState(const QString &database)
{
    return TestServer::scalar(database, pupilStateSql());
}

QString TestSchool::pupilStateSql()
{
    // CONCAT_WS skips NULL parts. User 977009 (class 9, active, records period 5 class 8 and
    // period 6 class 9) reads "977009:9:1:5=8,6=9". The expert 977050, with no class and no
    // records, reads "977050:-:1". The JOIN leaves out users without a tav_users4add row.
    return QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS(':',u.id,IFNULL(b.classStudy,'-'),u.isActive,"
        "(SELECT GROUP_CONCAT(CONCAT(a.periodID,'=',a.classStudy) ORDER BY a.periodID) FROM tav_application a "
        "WHERE a.userID=u.id)) ORDER BY u.id SEPARATOR ' ') "
        "FROM tav_users u JOIN tav_users4add b ON b.usersID=u.id WHERE u.schoolID=77");
}
