#include "TestServer.h"
#include "data/StatementBuilders.h"
#include "data/StatementCatalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// What a Galera cluster needs from the database and from the program, checked on one server:
// every table has a primary key (rows are replicated by it) and is InnoDB (other engines are
// not replicated), and nothing takes table locks or named locks (they hold on one node only).
// Besides, db/indexes.sql brings a database to the indexes of db/schema.sql and may run twice.
class ClusterRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTableIsInnoDbWithPrimaryKey();
    void lockPattern_data();
    void lockPattern();
    void noTableLocks_data();
    void noTableLocks();
    void indexesFileRestoresTheSchemaIndexesTwice();

private:
    QStringList column(const QString &sql);
    QString indexes();
    void applyIndexesFile();
};

namespace {

const QString database = QStringLiteral("olimp_clusterrules");

// Table locks, named locks, a global read lock, and engines a cluster does not replicate.
const QRegularExpression &lockPatternExpression()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\b(UN)?LOCK\\s+TABLES?\\b|\\bGET_LOCK\\s*\\(|\\bFLUSH\\s+TABLES?\\b[^;]*\\bREAD\\s+LOCK\\b"
                       "|\\bENGINE\\s*=\\s*(MyISAM|MEMORY|Aria|CSV|ARCHIVE|HEAP)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

void ClusterRulesTest::initTestCase()
{
    TestServer::createDatabase(database);
}

QStringList ClusterRulesTest::column(const QString &sql)
{
    QSqlQuery query(TestServer::admin(database));
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

void ClusterRulesTest::everyTableIsInnoDbWithPrimaryKey()
{
    const QStringList tables = column(QStringLiteral(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"));
    QVERIFY(tables.size() >= 30);
    QCOMPARE(column(QStringLiteral("SELECT CONCAT(TABLE_NAME, ' ', IFNULL(ENGINE, '?')) FROM information_schema.TABLES "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND ENGINE <> 'InnoDB'")),
             QStringList());
    QCOMPARE(column(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t "
                                   "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE' AND NOT EXISTS "
                                   "(SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA "
                                   "AND c.TABLE_NAME = t.TABLE_NAME AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')")),
             QStringList());
}

// The pattern itself: what it must find and what it must leave alone.
void ClusterRulesTest::lockPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("lock tables") << QStringLiteral("LOCK TABLES `tav_users` WRITE") << true;
    QTest::newRow("lock table, lower case") << QStringLiteral("lock table tav_application read") << true;
    QTest::newRow("unlock tables") << QStringLiteral("UNLOCK TABLES") << true;
    QTest::newRow("named lock") << QStringLiteral("SELECT GET_LOCK('rating', 10)") << true;
    QTest::newRow("global read lock") << QStringLiteral("FLUSH TABLES WITH READ LOCK") << true;
    QTest::newRow("MyISAM table") << QStringLiteral(") ENGINE=MyISAM DEFAULT CHARSET=utf8mb4") << true;
    QTest::newRow("memory table") << QStringLiteral(") engine = memory") << true;
    QTest::newRow("row lock") << QStringLiteral("SELECT `id` FROM `tav_winnermo` WHERE `id`=1 FOR UPDATE") << false;
    QTest::newRow("InnoDB table") << QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4") << false;
    QTest::newRow("blocked pupils") << QStringLiteral("SELECT count(*) FROM blockedTables WHERE isLocked=1") << false;
}

void ClusterRulesTest::lockPattern()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(lockPatternExpression().match(text).hasMatch(), found);
}

// Every text that reaches the server: the named statements, the statements the builders make,
// the database files (procedures included) and the program's sources.
void ClusterRulesTest::noTableLocks_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    StatementCatalogue catalogue;
    for (const QString &name : catalogue.names())
        QTest::addRow("statement %s", qPrintable(name)) << name << catalogue.lines(name).join(QLatin1Char('\n'));
    for (const StatementBuilders::Sample &sample : StatementBuilders::samples())
        QTest::addRow("built %s", qPrintable(sample.name)) << sample.name
                                                           << sample.build(catalogue).lines.join(QLatin1Char('\n'));
    const QString root = QStringLiteral(KEVRAN_SOURCE_DIR);
    QDirIterator files(root + QStringLiteral("/db"), {QStringLiteral("*.sql")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("%s", qPrintable(QDir(root).relativeFilePath(file.fileName())))
            << file.fileName() << QString::fromUtf8(file.readAll());
    }
    QDirIterator sources(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile file(sources.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("%s", qPrintable(QDir(root).relativeFilePath(file.fileName())))
            << file.fileName() << QString::fromUtf8(file.readAll());
    }
    // The procedures as the server holds them.
    QSqlQuery routines(TestServer::admin(database));
    QVERIFY(routines.exec(QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                                         "WHERE ROUTINE_SCHEMA = DATABASE()")));
    int count = 0;
    while (routines.next()) {
        ++count;
        QTest::addRow("procedure %s", qPrintable(routines.value(0).toString()))
            << routines.value(0).toString() << routines.value(1).toString();
    }
    QVERIFY(count >= 2);
}

void ClusterRulesTest::noTableLocks()
{
    QFETCH(QString, where);
    QFETCH(QString, text);
    const QRegularExpressionMatch match = lockPatternExpression().match(text);
    QVERIFY2(!match.hasMatch(), qPrintable(where + QStringLiteral(": ") + match.captured(0)));
}

namespace {
// The personal accounts' own tables (db/school.sql) keep their indexes themselves; the indexes file
// is the schema's.
const QString notAccountsTables = QStringLiteral("TABLE_NAME NOT IN ('tav_dbaccounts', 'tav_outbox', 'tav_dbgrants')");
} // namespace

QString ClusterRulesTest::indexes()
{
    return column(QStringLiteral("SELECT CONCAT(TABLE_NAME, '.', INDEX_NAME, ' ', NON_UNIQUE, ' ', "
                                 "GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX)) "
                                 "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND ")
                  + notAccountsTables
                  + QStringLiteral(" GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE ORDER BY TABLE_NAME, INDEX_NAME"))
        .join(QLatin1Char('\n'));
}

void ClusterRulesTest::applyIndexesFile()
{
    // As the README tells the centre's administrator: the command-line client, the file as it is.
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.setStandardInputFile(QStringLiteral(KEVRAN_SOURCE_DIR "/db/indexes.sql"));
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + TestServer::socket(),
                                             QStringLiteral("-uroot"), database});
    QVERIFY(client.waitForFinished(120000));
    QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0, client.readAll().constData());
}

void ClusterRulesTest::indexesFileRestoresTheSchemaIndexesTwice()
{
    const QString declared = indexes();
    QVERIFY(declared.contains(QStringLiteral("tav_application.uq_application 0 userID,educationlListID,levelolimpID,periodID")));

    // A database as it was before the indexes: only the primary keys.
    QSqlQuery query(TestServer::admin(database));
    QVERIFY(query.exec(QStringLiteral("SELECT DISTINCT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME <> 'PRIMARY' AND ") + notAccountsTables));
    QStringList drops;
    while (query.next())
        drops << QStringLiteral("ALTER TABLE `%1` DROP INDEX `%2`").arg(query.value(0).toString(), query.value(1).toString());
    QVERIFY(drops.size() > 20);
    for (const QString &drop : drops)
        QVERIFY2(query.exec(drop), qPrintable(query.lastError().text()));
    QVERIFY(indexes() != declared);

    applyIndexesFile();
    QCOMPARE(indexes(), declared);
    // Once more on a database that has them all: nothing changes, nothing fails.
    applyIndexesFile();
    QCOMPARE(indexes(), declared);
    // It leaves no helper behind.
    QCOMPARE(column(QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                   "AND ROUTINE_NAME = 'kevran_add_index'")),
             QStringList());
}

QTEST_GUILESS_MAIN(ClusterRulesTest)
#include "tst_clusterrules.moc"
