#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <thread>

// The program on a three-node Galera cluster (fixture "galera", scripts/galera-cluster.sh):
// a change saved through one node is read on another at once; two coordinators writing the
// same rows through two nodes lose nothing and leave nothing half written; a node killed in
// the middle of a change leaves none of it, and every change reported as saved survives.
class GaleraTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void clusterIsWhole();
    void readOnAnotherNodeSeesWhatWasSaved();
    void twoCoordinatorsThroughTwoNodes();
    void nodeKilledInTheMiddleOfAChange();
    void allNodesDieTogether();

private:
    static QString database() { return QStringLiteral("olimp_galera"); }
    static QString envValue(const QString &key);
    // The administrator's connection to node n (its socket).
    static QSqlDatabase node(int n);
    static QVariant scalar(int n, const QString &sql);
    static ProfileTable profileOf(int n);
    // The profile of the centre's recipe: the three nodes, node 1 first.
    static ProfileTable profileOfCluster();
    static void restartNode(int n);
    static qint64 pidOf(int n);
    // Kills a node by its pid, as a power cut would, and waits until it is gone.
    static void killNode(qint64 pid);
    // One statement per school (12 and 15): class<column> and ovz<column> set to the value.
    static void writeBothSchools(TDataSC &dataModule, int column, int value);
    // Both schools hold the value in class<column> and ovz<column> on node n.
    static void expectBothSchools(int n, int column, int value);
};

void GaleraTest::killNode(qint64 pid)
{
    ::kill(pid_t(pid), SIGKILL);
    for (int i = 0; i < 200 && ::kill(pid_t(pid), 0) == 0; ++i)
        QThread::msleep(50);
}

void GaleraTest::writeBothSchools(TDataSC &dataModule, int column, int value)
{
    for (int school : {12, 15}) {
        Statement write(dataModule);
        write.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class%1`=:value, `ovz%1`=:value").arg(column),
                        QStringLiteral("WHERE `schoolID`=:school")});
        write.bind(QStringLiteral("value"), value);
        write.bind(QStringLiteral("school"), school);
        write.exec();
    }
}

void GaleraTest::expectBothSchools(int n, int column, int value)
{
    for (int school : {12, 15}) {
        QCOMPARE(scalar(n, QStringLiteral("SELECT class%1 FROM tav_studentsize WHERE schoolID = %2").arg(column).arg(school)).toInt(),
                 value);
        QCOMPARE(scalar(n, QStringLiteral("SELECT ovz%1 FROM tav_studentsize WHERE schoolID = %2").arg(column).arg(school)).toInt(),
                 value);
    }
}

qint64 GaleraTest::pidOf(int n)
{
    QFile file(envValue(QStringLiteral("pidfile%1").arg(n)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QString GaleraTest::envValue(const QString &key)
{
    QFile file(QStringLiteral(KEVRAN_TEST_DB_ENV));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

QSqlDatabase GaleraTest::node(int n)
{
    const QString name = QStringLiteral("galera-node-%1").arg(n);
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!db.isOpen()) {
        db.setUserName(QStringLiteral("root"));
        db.setDatabaseName(database());
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + envValue(QStringLiteral("socket%1").arg(n)));
        if (!db.open())
            qWarning() << "node" << n << db.lastError().text();
    }
    return db;
}

QVariant GaleraTest::scalar(int n, const QString &sql)
{
    QSqlQuery query(node(n));
    if (!query.exec(sql) || !query.next()) {
        qWarning() << "node" << n << sql << query.lastError().text();
        return {};
    }
    return query.value(0);
}

ProfileTable GaleraTest::profileOf(int n)
{
    ProfileTable table = TestServer::profiles(database());
    table[NetInternet][ItemPort] = QStringLiteral("Port=") + envValue(QStringLiteral("port%1").arg(n));
    return table;
}

ProfileTable GaleraTest::profileOfCluster()
{
    ProfileTable table = TestServer::profiles(database());
    QStringList hosts;
    for (int n = 1; n <= 3; ++n)
        hosts << QStringLiteral("127.0.0.1:") + envValue(QStringLiteral("port%1").arg(n));
    table[NetInternet][ItemServer] = QStringLiteral("Server=") + hosts.join(QLatin1Char(','));
    return table;
}

void GaleraTest::restartNode(int n)
{
    QSqlDatabase::database(QStringLiteral("galera-node-%1").arg(n), false).close();
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/galera-cluster.sh"),
                 {QStringLiteral("node"), QStringLiteral(KEVRAN_TEST_DB_ENV), QString::number(n)});
    QVERIFY(script.waitForFinished(300000));
    QVERIFY2(script.exitCode() == 0, script.readAll().constData());
}

void GaleraTest::initTestCase()
{
    TestServer::createDatabase(database());
}

void GaleraTest::init()
{
    // A test that killed a node brings it back; every test starts with three.
    for (int n = 1; n <= 3; ++n) {
        const qint64 pid = pidOf(n);
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
            restartNode(n);
    }
}

void GaleraTest::clusterIsWhole()
{
    for (int n = 1; n <= 3; ++n) {
        QSqlQuery query(node(n));
        QVERIFY(query.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_cluster_size'")) && query.next());
        QCOMPARE(query.value(1).toInt(), 3);
        // The recipe: every commit on disk, reads that wait for what the cluster committed.
        QCOMPARE(scalar(n, QStringLiteral("SELECT @@innodb_flush_log_at_trx_commit")).toInt(), 1);
        QCOMPARE(scalar(n, QStringLiteral("SELECT @@wsrep_sync_wait")).toInt() & 1, 1);
        QVERIFY(!scalar(n, QStringLiteral("SELECT @@wsrep_provider_options")).toString().contains(QStringLiteral("socket.ssl = NO")));
    }
    // The schema and the demo data reached every node.
    const QVariant applications = scalar(1, QStringLiteral("SELECT COUNT(*) FROM tav_application"));
    QVERIFY(applications.toInt() > 1000);
    QCOMPARE(scalar(3, QStringLiteral("SELECT COUNT(*) FROM tav_application")), applications);
}

void GaleraTest::readOnAnotherNodeSeesWhatWasSaved()
{
    TDataSC writer(profileOf(1));
    TDataSC reader(profileOf(2));
    QVERIFY(writer.changeNET(NetInternet));
    QVERIFY(reader.changeNET(NetInternet));
    QVERIFY(!writer.sessionCipher().isEmpty());
    for (int round = 1; round <= 20; ++round) {
        Statement update(writer, QStringLiteral("UPDstudentSize"));
        for (const QString &param : update.parameterNames())
            update.bind(param, round);
        update.bind(QStringLiteral("SCHOOLID"), 12);
        update.exec();
        // Read at once on the other node: it waits until it has applied the write.
        Statement read(reader, QStringLiteral("studentSize"));
        read.bind(QStringLiteral("SCHOOLID"), 12);
        read.open();
        QCOMPARE(read.intValue(QStringLiteral("class1")), round);
    }
}

// Two coordinators, each through his own node, raise the same two counters (school 12's
// class 3, school 15's class 3) in one change that reads them locked and writes them back.
// A conflict reaches the client as a deadlock; the change runs once more, and a second refusal
// is reported, never a silent overwrite: at the end each counter has grown by exactly the
// changes reported as saved, on every node.
void GaleraTest::twoCoordinatorsThroughTwoNodes()
{
    QSqlQuery reset(node(1));
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_studentsize SET class3 = 0 WHERE schoolID IN (12, 15)")));

    std::atomic<int> saved{0}, refused{0};
    std::atomic<int> otherErrors{0};
    const auto coordinator = [&](int n) {
        TDataSC dataModule(profileOf(n));
        try {
            dataModule.changeNET(NetInternet);
        } catch (const AppError &) {
            ++otherErrors;
            return;
        }
        for (int round = 0; round < 60; ++round) {
            try {
                Transaction::run(dataModule, [&] {
                    Statement read(dataModule);
                    read.setLines({QStringLiteral("SELECT `schoolID`, `class3` FROM `tav_studentsize`"),
                                   QStringLiteral("WHERE `schoolID` IN (12, 15) ORDER BY `schoolID` FOR UPDATE")});
                    read.open();
                    QList<int> values;
                    for (; !read.eof(); read.next())
                        values << read.intValue(QStringLiteral("class3"));
                    read.close();
                    for (int i = 0; i < 2; ++i) {
                        Statement write(dataModule);
                        write.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class3`=:value"),
                                        QStringLiteral("WHERE `schoolID`=:school")});
                        write.bind(QStringLiteral("value"), values.value(i) + 1);
                        write.bind(QStringLiteral("school"), i == 0 ? 12 : 15);
                        write.exec();
                    }
                });
                ++saved;
            } catch (const AppError &e) {
                // Refused twice for a conflict: said so in Russian, nothing of it kept.
                if (e.message().contains(QStringLiteral("те же данные в это же время изменил другой пользователь")))
                    ++refused;
                else {
                    qWarning() << e.message();
                    ++otherErrors;
                }
                if (!dataModule.isConnected())
                    dataModule.changeNET(NetInternet);
            }
        }
    };
    std::thread first(coordinator, 1);
    std::thread second(coordinator, 2);
    first.join();
    second.join();

    QCOMPARE(otherErrors.load(), 0);
    QVERIFY(saved.load() > 0);
    qInfo("%d changes saved, %d refused twice by a conflict", saved.load(), refused.load());
    QVERIFY(saved.load() > refused.load());
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(scalar(n, QStringLiteral("SELECT class3 FROM tav_studentsize WHERE schoolID = 12")).toInt(), saved.load());
        QCOMPARE(scalar(n, QStringLiteral("SELECT class3 FROM tav_studentsize WHERE schoolID = 15")).toInt(), saved.load());
    }
}

// The node the program writes to (the first of its profile's three) is killed by its pid just
// before a change commits: none of that change is on the others, every earlier change reported
// as saved is, the program says once that the connection was lost, and its next action works
// through the next node of the profile.
void GaleraTest::nodeKilledInTheMiddleOfAChange()
{
    QSqlQuery reset(node(2));
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_studentsize SET class4 = 0, ovz4 = 0 WHERE schoolID IN (12, 15)")));

    TDataSC dataModule(profileOfCluster());
    QVERIFY(dataModule.changeNET(NetInternet));
    QCOMPARE(dataModule.currentServer(), QStringLiteral("127.0.0.1:") + envValue(QStringLiteral("port1")));
    const qint64 pid = pidOf(1);
    QVERIFY(pid > 0);
    int commits = 0;
    dataModule.setStatementHook([&](const QString &name) {
        if (name == QLatin1String("COMMIT") && ++commits == 25)
            killNode(pid);
    });
    int reportedSaved = 0;
    QString failure;
    for (int round = 1; round <= 30 && failure.isEmpty(); ++round) {
        try {
            Transaction transaction(dataModule);
            writeBothSchools(dataModule, 4, round);
            transaction.commit();
            reportedSaved = round;
        } catch (const AppError &e) {
            failure = e.message();
        }
    }
    dataModule.setStatementHook({});
    QCOMPARE(reportedSaved, 24);
    QVERIFY2(failure.contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(failure));
    QVERIFY(!dataModule.isConnected());

    // Every change reported as saved is on the surviving nodes; the broken one is not there at all.
    for (int n = 2; n <= 3; ++n) {
        expectBothSchools(n, 4, reportedSaved);
        QSqlQuery size(node(n));
        QVERIFY(size.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_cluster_size'")) && size.next());
        QCOMPARE(size.value(1).toInt(), 2);
    }

    // The next action goes to another node of the profile by itself, and reads there what was
    // saved; the change that was cut off can be made again.
    Statement read(dataModule, QStringLiteral("studentSize"));
    read.bind(QStringLiteral("SCHOOLID"), 12);
    read.open();
    QVERIFY(dataModule.isConnected());
    QCOMPARE(dataModule.currentServer(), QStringLiteral("127.0.0.1:") + envValue(QStringLiteral("port2")));
    QCOMPARE(read.intValue(QStringLiteral("class4")), reportedSaved);
    read.close();
    Transaction::run(dataModule, [&] { writeBothSchools(dataModule, 4, reportedSaved + 1); });
    QCOMPARE(scalar(3, QStringLiteral("SELECT ovz4 FROM tav_studentsize WHERE schoolID = 15")).toInt(), reportedSaved + 1);
}

// Every node killed at the same moment, right after a run of changes was reported saved: with
// every commit flushed on every node, the cluster recovered from the node that committed last
// holds all of them, on every node.
void GaleraTest::allNodesDieTogether()
{
    QSqlQuery reset(node(1));
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_studentsize SET class5 = 0, ovz5 = 0 WHERE schoolID IN (12, 15)")));
    int reportedSaved = 0;
    {
        TDataSC dataModule(profileOf(1));
        QVERIFY(dataModule.changeNET(NetInternet));
        for (int round = 1; round <= 40; ++round) {
            Transaction transaction(dataModule);
            writeBothSchools(dataModule, 5, round);
            transaction.commit();
            reportedSaved = round;
        }
        const qint64 pids[3] = {pidOf(1), pidOf(2), pidOf(3)};
        for (qint64 pid : pids)
            QVERIFY(pid > 0);
        // At the same moment: each signal goes out before any wait.
        for (qint64 pid : pids)
            ::kill(pid_t(pid), SIGKILL);
        for (qint64 pid : pids)
            killNode(pid);
    }
    for (int n = 1; n <= 3; ++n)
        QSqlDatabase::database(QStringLiteral("galera-node-%1").arg(n), false).close();

    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/galera-cluster.sh"),
                 {QStringLiteral("recover"), QStringLiteral(KEVRAN_TEST_DB_ENV)});
    QVERIFY(script.waitForFinished(600000));
    const QByteArray output = script.readAll();
    QVERIFY2(script.exitCode() == 0, output.constData());
    qInfo("%s", output.trimmed().constData());

    for (int n = 1; n <= 3; ++n)
        expectBothSchools(n, 5, reportedSaved);
}

QTEST_GUILESS_MAIN(GaleraTest)
#include "tst_galera.moc"
