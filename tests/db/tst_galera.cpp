#include "TestServer.h"
#include "applications/MunicipalApplications.h"
#include "core/AppEnvironment.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "participants/AccountRegistration.h"
#include "participants/EmergencyRegistration.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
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
    void sameLoginThroughTwoNodes();
    void personDeletedWhileAssignedThroughTwoNodes();
    void hungFirstNodeIsPassedAndReturnedTo();
    void writesStallWhileANodeHangsOrDies();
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
    // A coordinator of school 12 through node n.
    static std::unique_ptr<TDataSC> coordinatorOn(int n);
    static void waitUntilSynced(int n);
    // The longest pause between two commits of a writer on node 2 while `disturb` runs.
    static qint64 longestStall(const std::function<void()> &disturb);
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

std::unique_ptr<TDataSC> GaleraTest::coordinatorOn(int n)
{
    auto dataModule = std::make_unique<TDataSC>(profileOf(n));
    dataModule->changeNET(NetInternet);
    dataModule->userID = 101;
    dataModule->schoolID = 12;
    return dataModule;
}

void GaleraTest::waitUntilSynced(int n)
{
    for (int i = 0; i < 600; ++i) {
        QSqlDatabase::database(QStringLiteral("galera-node-%1").arg(n), false).close();
        QSqlQuery query(node(n));
        if (query.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_local_state_comment'")) && query.next()
            && query.value(1).toString() == QLatin1String("Synced"))
            return;
        QThread::msleep(100);
    }
    QFAIL("the node did not get back in sync");
}

namespace {

// Two threads meet at a point, or give up after a while (the server holds one of them up).
void meet(std::atomic<int> &arrived, int timeoutMs = 2000)
{
    ++arrived;
    QElapsedTimer timer;
    timer.start();
    while (arrived.load() < 2 && timer.elapsed() < timeoutMs)
        QThread::msleep(5);
}

} // namespace

// The same login registered through two nodes at the same moment, both after checking it was
// free: the login's unique key is part of what the cluster certifies, so one registration is
// refused, runs again and finds the login taken. One account on every node.
void GaleraTest::sameLoginThroughTwoNodes()
{
    QTemporaryDir cards;
    AppEnvironment::setBaseDir(cards.path());
    for (int round = 0; round < 3; ++round) {
        const QString email = QStringLiteral("cluster-twice-%1@races.ru").arg(round);
        std::atomic<int> checked{0};
        QString errors[2];
        bool saved[2] = {false, false};
        const auto registerOn = [&](int side) {
            auto dataModule = coordinatorOn(side + 1);
            bool met = false;
            dataModule->setStatementHook([&](const QString &name) {
                if (name == QLatin1String("GETareaUser") && !met) {
                    met = true;
                    meet(checked);
                }
            });
            EmergencyRegistration::Pupil pupil;
            pupil.surname = QStringLiteral("Кластерный");
            pupil.name = QStringLiteral("Ученик%1").arg(side);
            pupil.patronymic = QStringLiteral("Узлович");
            pupil.email = email;
            pupil.password = QStringLiteral("Secret");
            pupil.classStudy = 6;
            try {
                EmergencyRegistration(*dataModule).registerPupil(pupil);
                saved[side] = true;
            } catch (const AppError &e) {
                errors[side] = e.message();
            }
        };
        std::thread first(registerOn, 0);
        std::thread second(registerOn, 1);
        first.join();
        second.join();
        // One account on every node first, then that exactly what happened was said.
        QStringList accounts; // the account's id and name on each node: the same everywhere
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(scalar(n, QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE email='%1'").arg(email)).toInt(), 1);
            accounts << scalar(n, QStringLiteral("SELECT CONCAT(id, ' ', name) FROM tav_users WHERE email='%1'").arg(email)).toString();
        }
        QVERIFY2(accounts.at(0) == accounts.at(1) && accounts.at(1) == accounts.at(2), qPrintable(accounts.join(u',')));
        QVERIFY2(int(saved[0]) + int(saved[1]) == 1,
                 qPrintable(QStringLiteral("saved %1 and %2; errors «%3» and «%4»; the account on the nodes: %5")
                                .arg(saved[0]).arg(saved[1]).arg(errors[0], errors[1], accounts.join(u','))));
        QCOMPARE(saved[0] ? errors[1] : errors[0], AccountRegistration::loginTakenMessage());
    }
    AppEnvironment::setBaseDir({});
}

// A person deleted through one node while another node's coordinator names him in
// applications: the assignment writes the person's row, so the cluster sees the two collide.
// Never an application naming a person who is gone, on any node.
void GaleraTest::personDeletedWhileAssignedThroughTwoNodes()
{
    for (int round = 0; round < 4; ++round) {
        QSqlQuery prepare(node(1));
        QVERIFY(prepare.exec(QStringLiteral("REPLACE INTO tav_maintainer (id,areaID,surname,name,patronymic,hotel,isActive) "
                                            "VALUES (900901,4,'Сопровождающий','Спорный','Иванович',0,1)")));
        QVERIFY(prepare.exec(QStringLiteral("DELETE FROM tav_application WHERE id IN (900401,900402)")));
        QVERIFY(prepare.exec(QStringLiteral("INSERT INTO tav_application (id,userID,educationlListID,levelolimpID,periodID,"
                                            "areaID,koordID,hotel,statusparticipantID,classStudy,classPart,maintainerID) VALUES "
                                            "(900401,900211,963,2,6,4,101,0,4,9,9,0),(900402,900212,963,2,6,4,101,0,4,9,9,0)")));
        std::atomic<int> atCommit{0};
        QString assignError;
        bool deleted = false;
        // Both reach their commit before either sends it.
        const auto hook = [&atCommit](bool &met) {
            return [&atCommit, &met](const QString &name) {
                if (name == QLatin1String("COMMIT") && !met) {
                    met = true;
                    meet(atCommit);
                }
            };
        };
        std::thread assign([&] {
            auto dataModule = coordinatorOn(1);
            bool met = false;
            dataModule->setStatementHook(hook(met));
            try {
                MunicipalApplications(*dataModule)
                    .setDetails({900401, 900402}, MunicipalApplications::Details{7, 1, QDate(2026, 11, 24), QDate(2026, 11, 26), 900901});
            } catch (const AppError &e) {
                assignError = e.message();
            }
        });
        std::thread remove([&] {
            auto dataModule = coordinatorOn(2);
            bool met = false;
            dataModule->setStatementHook(hook(met));
            try {
                deleted = MunicipalApplications(*dataModule).deleteMaintainer(900901);
            } catch (const AppError &e) {
                qWarning() << e.message();
            }
        });
        assign.join();
        remove.join();
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(scalar(n, QStringLiteral("SELECT COUNT(*) FROM tav_application a LEFT JOIN tav_maintainer m "
                                              "ON m.id=a.maintainerID WHERE a.id IN (900401,900402) "
                                              "AND a.maintainerID=900901 AND m.id IS NULL")).toInt(),
                     0);
        }
        QCOMPARE(deleted, !assignError.isEmpty());
    }
}

// The first node of the profile stopped (SIGSTOP: it takes connections and never answers): a
// start connects to the next node after the connect timeout instead of failing; once the
// first node is back and synced, the program returns to it between two actions.
void GaleraTest::hungFirstNodeIsPassedAndReturnedTo()
{
    const qint64 pid = pidOf(1);
    QVERIFY(pid > 0);
    QSqlDatabase::database(QStringLiteral("galera-node-1"), false).close();
    ::kill(pid_t(pid), SIGSTOP);
    TDataSC dataModule(profileOfCluster());
    QElapsedTimer timer;
    timer.start();
    bool connected = false;
    try {
        connected = dataModule.changeNET(NetInternet);
    } catch (const AppError &e) {
        qWarning() << e.message();
    }
    const qint64 took = timer.elapsed();
    ::kill(pid_t(pid), SIGCONT);
    QVERIFY(connected);
    qInfo("connected past the hung first node in %lld ms", took);
    QCOMPARE(dataModule.currentServerIndex(), 1);
    waitUntilSynced(1);
    QVERIFY(dataModule.returnToFirstServer(true));
    QCOMPARE(dataModule.currentServerIndex(), 0);
    Transaction::run(dataModule, [&] { writeBothSchools(dataModule, 6, 1); });
    QCOMPARE(scalar(3, QStringLiteral("SELECT ovz6 FROM tav_studentsize WHERE schoolID = 15")).toInt(), 1);
}

qint64 GaleraTest::longestStall(const std::function<void()> &disturb)
{
    std::atomic<bool> writing{true};
    std::atomic<qint64> longest{0};
    std::atomic<int> commits{0};
    std::thread writer([&] {
        TDataSC dataModule(profileOf(2));
        dataModule.changeNET(NetInternet);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        for (int value = 1; writing; ++value) {
            try {
                Statement write(dataModule);
                write.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class7`=:value WHERE `schoolID`=12")});
                write.bind(QStringLiteral("value"), value);
                write.exec();
                ++commits;
            } catch (const AppError &e) {
                qWarning() << e.message();
                // A node still joining refuses the connection too: the writer tries again
                // next time round, and the pause counts as a stall.
                if (!dataModule.isConnected()) {
                    try {
                        dataModule.changeNET(NetInternet);
                    } catch (const AppError &refused) {
                        qWarning() << refused.message();
                    }
                }
            }
            const qint64 now = clock.elapsed();
            longest = std::max(longest.load(), now - last);
            last = now;
            QThread::msleep(20);
        }
    });
    QThread::msleep(1000);
    disturb();
    QThread::msleep(3000);
    writing = false;
    writer.join();
    if (commits.load() < 10)
        qWarning("the writer committed only %d times", commits.load());
    return longest.load();
}

// What a node in trouble costs the others: node 3 stopped for 10 s (SIGSTOP, then SIGCONT),
// then killed; a writer on node 2 commits every 20 ms meanwhile and the longest pause between
// two of its commits is reported (the README quotes these figures; nothing is asserted of them).
void GaleraTest::writesStallWhileANodeHangsOrDies()
{
    const qint64 pid = pidOf(3);
    QVERIFY(pid > 0);
    QSqlDatabase::database(QStringLiteral("galera-node-3"), false).close();
    const qint64 hung = longestStall([pid] {
        ::kill(pid_t(pid), SIGSTOP);
        QThread::msleep(10000);
        ::kill(pid_t(pid), SIGCONT);
    });
    qInfo("node 3 stopped for 10 s: the writer on node 2 stalled at most %lld ms", hung);
    waitUntilSynced(3);
    const qint64 killed = longestStall([pid] { killNode(pid); });
    qInfo("node 3 killed: the writer on node 2 stalled at most %lld ms", killed);
    restartNode(3);
    // Nothing was lost: the last value on every node is the same.
    const QVariant value = scalar(2, QStringLiteral("SELECT class7 FROM tav_studentsize WHERE schoolID = 12"));
    QCOMPARE(scalar(1, QStringLiteral("SELECT class7 FROM tav_studentsize WHERE schoolID = 12")), value);
    QCOMPARE(scalar(3, QStringLiteral("SELECT class7 FROM tav_studentsize WHERE schoolID = 12")), value);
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
