/*
 * Runs the regional data generator script at a small scale and checks its output in the test
 * database. initTestCase generates the files once into m_first and loads them with the mariadb
 * client through load.sql. sameFilesEveryTime generates again into m_second and compares SHA-256
 * digests of the two folders. The other tests only query the loaded database through scalar():
 * they compare counts with fixed numbers or, in rowsHangTogether, require each integrity query to
 * count zero offending rows. Generated rows are told apart from the demo's by their ids: 100001
 * and up for users, 1000001 and up for applications and choices.
 */
#include "TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The regional generator at a small scale: the same files every time, loaded in bulk over the
// demo without touching its rows, and data the statements can rely on (keys that hold, every
// record's pupil, school and coordinator there, the school in the municipality of its pupils).
class RegionGeneratorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sameFilesEveryTime();
    void regionAroundTheDemo();
    void rowsHangTogether_data();
    void rowsHangTogether();

private:
    static QString database() { return QStringLiteral("olimp_regiongenerator"); }
    static void generate(const QString &folder);
    static QByteArray digest(const QString &folder);
    static qlonglong scalar(const QString &sql);

    // Holds the loaded files for the whole run and is removed together with the test object.
    QTemporaryDir m_first;
    QTemporaryDir m_second;
};

namespace {
constexpr auto scale = "0.005"; // 5 schools, 1,500 pupils
}

void RegionGeneratorTest::generate(const QString &folder)
{
    QProcess generator;
    // Merged so that the script's error output also ends up in the failure message below.
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KEVRAN_SOURCE_DIR "/db/tools/make-region.py"),
                                                         QStringLiteral("-o"), folder, QStringLiteral("--scale"),
                                                         QString::fromLatin1(scale)});
    // Up to two minutes; a script that does not finish in time fails the test instead of hanging
    // it.
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitCode() == 0, generator.readAll().constData());
}

QByteArray RegionGeneratorTest::digest(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Sorted by name, so the digest does not depend on the order in which the directory lists its
    // files. Only .tsv files count, which leaves load.sql out.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            // Hashing the name before the contents makes a renamed file change the digest even
            // when its bytes stay the same.
            hash.addData(name.toUtf8());
            hash.addData(file.readAll());
        }
    }
    return hash.result().toHex();
}

qlonglong RegionGeneratorTest::scalar(const QString &sql)
{
    QSqlQuery query(TestServer::admin(database()));
    // qFatal ends the whole test program, because a query that cannot run leaves nothing the
    // remaining checks could rely on.
    if (!query.exec(sql) || !query.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    // Only the first column of the first row is read, since every query here is a single count.
    return query.value(0).toLongLong();
}

void RegionGeneratorTest::initTestCase()
{
    TestServer::createDatabase(database());
    // The loaded database and sameFilesEveryTime both depend on these files, so they are made
    // before any test runs.
    generate(m_first.path());
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    // load.sql is fed on standard input, as if it were typed into the client.
    client.setStandardInputFile(m_first.filePath(QStringLiteral("load.sql")));
    // --no-defaults ignores the machine's option files. --local-infile=1 lets the client send
    // local files for LOAD DATA LOCAL INFILE. The socket reaches the test server as root.
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--local-infile=1"),
                                             QStringLiteral("--socket=") + TestServer::socket(), QStringLiteral("-uroot"),
                                             database()});
    QVERIFY(client.waitForFinished(300000));
    QVERIFY2(client.exitCode() == 0, client.readAll().constData());
}

void RegionGeneratorTest::sameFilesEveryTime()
{
    // Generated into a different folder so the two runs cannot see each other's files.
    generate(m_second.path());
    const QByteArray first = digest(m_first.path());
    QVERIFY(!first.isEmpty());
    // Equal digests mean every .tsv file has the same name and the same bytes in both runs.
    QCOMPARE(digest(m_second.path()), first);
}

void RegionGeneratorTest::regionAroundTheDemo()
{
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_areas")), 30);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_schools")), 5);
    // Only generated pupils that also have a personal-data row are counted here.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_users u JOIN tav_users4add d ON d.usersID = u.id "
                                   "WHERE u.roleID = 4 AND u.id >= 100001")),
             1500 - 300);
    // The demo's rows are as the demo wrote them: its school 12 has its own pupils only.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE schoolID = 12 AND id >= 100001")), 0);
    // The demo's schools 12 and 15 must still be there after the bulk load.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_schools WHERE id IN (12, 15)")), 2);
    // Thresholds for every municipality and olympiad, as the rating window expects.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_winnermo")),
             scalar(QStringLiteral("SELECT COUNT(*) FROM tav_areas")) * scalar(QStringLiteral("SELECT COUNT(*) FROM tav_educationallist")));
    // Every stage and the years of lookups.sql are there, with results.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT levelolimpID) FROM tav_application WHERE id >= 1000001")), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT periodID) FROM tav_application WHERE id >= 1000001")), 6);
    // Only a lower bound on the number of generated applications is checked.
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_application WHERE id >= 1000001")) > 5000);
    // Each generated school has one active coordinator who can sign in with the region's password.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE roleID = 7 AND isActive = 1 AND id >= 100001 "
                                   "AND email LIKE 'koordinator@school%.region.demo' AND password LIKE '$2a$10$%'")),
             3);
}

// Each row names what must come back empty: a broken key or a record pointing nowhere.
void RegionGeneratorTest::rowsHangTogether_data()
{
    QTest::addColumn<QString>("sql");
    // Each duplicate check groups by the key and counts the groups with more than one row; for
    // example, two records of one pupil for the same olympiad, stage and year form one group, so
    // the count is 1.
    QTest::newRow("one record per pupil, olympiad, stage and year")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tav_application GROUP BY userID, educationlListID, "
                          "levelolimpID, periodID HAVING COUNT(*) > 1) d");
    // Choices with no period are left out of the grouping.
    QTest::newRow("one choice per pupil, olympiad and year")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tav_userseducation WHERE periodsID IS NOT NULL "
                          "GROUP BY usersID, educationListID, periodsID HAVING COUNT(*) > 1) d");
    QTest::newRow("one personal-data row per pupil")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tav_users4add GROUP BY usersID HAVING COUNT(*) > 1) d");
    // Covers the whole table, demo accounts included, not only the generated ones.
    QTest::newRow("unique logins")
        << QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tav_users GROUP BY email HAVING COUNT(*) > 1) d");
    // Also counts records whose user exists but is not a pupil, meaning a roleID other than 4.
    QTest::newRow("records of pupils that exist")
        << QStringLiteral("SELECT COUNT(*) FROM tav_application a LEFT JOIN tav_users u ON u.id = a.userID "
                          "WHERE u.id IS NULL OR u.roleID <> 4");
    // The inner join on the pupil drops records whose pupil is gone; the row above counts those.
    QTest::newRow("records signed by the coordinator of the pupil's school")
        << QStringLiteral("SELECT COUNT(*) FROM tav_application a JOIN tav_users u ON u.id = a.userID "
                          "JOIN tav_users k ON k.id = a.koordID WHERE a.id >= 1000001 AND (k.roleID <> 7 OR k.schoolID <> u.schoolID)");
    QTest::newRow("pupils in the municipality of their school")
        << QStringLiteral("SELECT COUNT(*) FROM tav_users u JOIN tav_schools s ON s.id = u.schoolID "
                          "WHERE u.id >= 100001 AND u.areaID <> s.area_id");
    QTest::newRow("a school-stage record for every municipal one")
        << QStringLiteral("SELECT COUNT(*) FROM tav_application m WHERE m.levelolimpID = 2 AND NOT EXISTS "
                          "(SELECT 1 FROM tav_application s WHERE s.userID = m.userID AND s.educationlListID = m.educationlListID "
                          "AND s.periodID = m.periodID AND s.levelolimpID = 1)");
    // Only generated choices that have a period are checked, so demo choices without mentor rows
    // do not count.
    QTest::newRow("a mentor row for every choice")
        << QStringLiteral("SELECT COUNT(*) FROM tav_userseducation c WHERE c.periodsID IS NOT NULL AND c.id >= 1000001 "
                          "AND NOT EXISTS (SELECT 1 FROM tav_usersmentor m WHERE m.usersID = c.usersID "
                          "AND m.educationListID = c.educationListID AND m.periodsID = c.periodsID)");
    // Runs over every application, demo ones included.
    QTest::newRow("accompanying persons of existing municipalities")
        << QStringLiteral("SELECT COUNT(*) FROM tav_application a LEFT JOIN tav_maintainer m ON m.id = a.maintainerID "
                          "WHERE m.id IS NULL");
    // A school with no tav_studentsize row shows up as a null z.id after the left join.
    QTest::newRow("a pupil-number row per school")
        << QStringLiteral("SELECT COUNT(*) FROM tav_schools s LEFT JOIN tav_studentsize z ON z.schoolID = s.id WHERE z.id IS NULL");
}

void RegionGeneratorTest::rowsHangTogether()
{
    QFETCH(QString, sql);
    // Zero is the only passing result; any other value is the number of offending rows or groups.
    QCOMPARE(scalar(sql), 0);
}

QTEST_GUILESS_MAIN(RegionGeneratorTest)
#include "tst_regiongenerator.moc"
