#include "ConnectionKiller.h"
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <thread>

// A profile that names several servers (the nodes of a cluster), and a change the server
// refuses for a conflict with another one: on the single test server, with dead ports standing
// in for nodes that are gone and two sessions locking rows in opposite orders. (A change
// refused twice is shown on the cluster, tst_galera.)
class FailoverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void profileHosts_data();
    void profileHosts();
    void connectsToTheFirstServerThatAnswers();
    void nextActionAfterALostServerGoesToAnotherOne();
    void aSingleServerReconnectsOnTheNextAction();
    void conflictRunsTheChangeOnceMore();
    void otherErrorsAreNotRunAgain();

private:
    static QString database() { return QStringLiteral("olimp_failover"); }
    static ProfileTable withServer(const QString &server);
    static int scalar(const QString &sql);
};

void FailoverTest::initTestCase()
{
    TestServer::createDatabase(database());
}

ProfileTable FailoverTest::withServer(const QString &server)
{
    ProfileTable table = TestServer::profiles(database());
    table[NetInternet][ItemServer] = QStringLiteral("Server=") + server;
    return table;
}

int FailoverTest::scalar(const QString &sql)
{
    QSqlQuery query(TestServer::admin(database()));
    if (!query.exec(sql) || !query.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return query.value(0).toInt();
}

void FailoverTest::profileHosts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one host") << QStringLiteral("db.example.org") << QStringList{"db.example.org:3306"};
    QTest::newRow("three nodes") << QStringLiteral("db1,db2:3307, db3 ")
                                 << QStringList{"db1:3306", "db2:3307", "db3:3306"};
    QTest::newRow("empty items skipped") << QStringLiteral("db1,,db2,") << QStringList{"db1:3306", "db2:3306"};
    QTest::newRow("not a port stays in the name") << QStringLiteral("db1:abc") << QStringList{"db1:abc:3306"};
    QTest::newRow("port out of range") << QStringLiteral("db1:70000") << QStringList{"db1:70000:3306"};
    QTest::newRow("nothing") << QString() << QStringList{":3306"};
}

void FailoverTest::profileHosts()
{
    QFETCH(QString, server);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const ProfileHost &host : ::profileHosts(server, 3306))
        got << host.host + QLatin1Char(':') + QString::number(host.port);
    QCOMPARE(got, expected);
}

void FailoverTest::connectsToTheFirstServerThatAnswers()
{
    const QString alive = QStringLiteral("127.0.0.1:%1").arg(TestServer::port());
    const QString dead = QStringLiteral("127.0.0.1:%1").arg(TestServer::deadPort());
    TDataSC dataModule(withServer(dead + QLatin1Char(',') + alive));
    QVERIFY(dataModule.changeNET(NetInternet));
    QCOMPARE(dataModule.currentServer(), alive);

    // None answers: the error of the last one, as with a single server.
    TDataSC nowhere(withServer(dead + QStringLiteral(",127.0.0.1:") + QString::number(TestServer::deadPort())));
    try {
        nowhere.changeNET(NetInternet);
        QFAIL("connected to nothing");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("DBMS is not accessible")), qPrintable(e.message()));
    }
    QVERIFY(!nowhere.isConnected());
}

void FailoverTest::nextActionAfterALostServerGoesToAnotherOne()
{
    // Two names of the same server stand for two nodes; the first one's connection is killed.
    const QString first = QStringLiteral("127.0.0.1:%1").arg(TestServer::port());
    const QString second = QStringLiteral("localhost:%1").arg(TestServer::port());
    TDataSC dataModule(withServer(first + QLatin1Char(',') + second));
    QVERIFY(dataModule.changeNET(NetInternet));
    ConnectionKiller(dataModule).killNow();

    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    int messages = 0;
    for (int action = 0; action < 3; ++action) {
        try {
            Statement read(dataModule, QStringLiteral("studentSize"));
            read.bind(QStringLiteral("SCHOOLID"), 12);
            read.open();
            QVERIFY(!read.eof());
        } catch (const AppError &e) {
            ++messages;
            QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(e.message()));
        }
    }
    // One message for the action that met the dead connection; the next ones went on.
    QCOMPARE(messages, 1);
    QVERIFY(dataModule.isConnected());
    QVERIFY(!dataModule.currentServer().isEmpty());
    QCOMPARE(lamp.size(), 2); // red, then green
}

void FailoverTest::aSingleServerReconnectsOnTheNextAction()
{
    // With one server the program connects again to it by itself: the action that meets the
    // dead connection says it was lost and that the next action connects again, and the next
    // action does, without a network choice.
    TDataSC dataModule(TestServer::profiles(database()));
    QVERIFY(dataModule.changeNET(NetInternet));
    ConnectionKiller(dataModule).killNow();
    // The action that finds the connection gone says so; the next one connects again.
    Statement read(dataModule, QStringLiteral("studentSize"));
    read.bind(QStringLiteral("SCHOOLID"), 12);
    QString message;
    try {
        read.open();
    } catch (const AppError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("подключится к серверу заново")), qPrintable(message));
    QVERIFY(!dataModule.isConnected());
    read.open();
    QVERIFY(read.isOpen());
    QVERIFY(dataModule.isConnected());
}

namespace {

// One side of a deadlock: locks school a's row, waits for the other side to lock school b's,
// then wants b's. The server refuses one of the two sides.
void lockBoth(TDataSC &dataModule, int a, int b, std::atomic<int> &locked, int column)
{
    Statement first(dataModule);
    first.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class%1`=`class%1`+1").arg(column),
                    QStringLiteral("WHERE `schoolID`=:school")});
    first.bind(QStringLiteral("school"), a);
    first.exec();
    ++locked;
    for (int i = 0; i < 200 && locked.load() < 2; ++i)
        QThread::msleep(10);
    Statement second(dataModule);
    second.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class%1`=`class%1`+1").arg(column),
                     QStringLiteral("WHERE `schoolID`=:school")});
    second.bind(QStringLiteral("school"), b);
    second.exec();
}

} // namespace

void FailoverTest::conflictRunsTheChangeOnceMore()
{
    QSqlQuery reset(TestServer::admin(database()));
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_studentsize SET class6 = 0 WHERE schoolID IN (12, 15)")));
    std::atomic<int> locked{0};
    std::atomic<int> runsA{0}, runsB{0};
    QString errorA, errorB;
    std::thread a([&] {
        TDataSC dataModule(TestServer::profiles(database()));
        dataModule.changeNET(NetInternet);
        try {
            Transaction::run(dataModule, [&] {
                ++runsA;
                lockBoth(dataModule, 12, 15, locked, 6);
            });
        } catch (const AppError &e) {
            errorA = e.message();
        }
    });
    std::thread b([&] {
        TDataSC dataModule(TestServer::profiles(database()));
        dataModule.changeNET(NetInternet);
        try {
            Transaction::run(dataModule, [&] {
                ++runsB;
                lockBoth(dataModule, 15, 12, locked, 6);
            });
        } catch (const AppError &e) {
            errorB = e.message();
        }
    });
    a.join();
    b.join();
    // Both changes are saved: the refused one ran a second time, after the other had committed.
    QVERIFY2(errorA.isEmpty() && errorB.isEmpty(), qPrintable(errorA + errorB));
    QCOMPARE(runsA.load() + runsB.load(), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT class6 FROM tav_studentsize WHERE schoolID = 12")), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT class6 FROM tav_studentsize WHERE schoolID = 15")), 2);
}

void FailoverTest::otherErrorsAreNotRunAgain()
{
    QSqlQuery reset(TestServer::admin(database()));
    QVERIFY(reset.exec(QStringLiteral("UPDATE tav_studentsize SET class7 = 0 WHERE schoolID = 12")));
    TDataSC dataModule(TestServer::profiles(database()));
    QVERIFY(dataModule.changeNET(NetInternet));
    int runs = 0;
    try {
        Transaction::run(dataModule, [&] {
            ++runs;
            Statement half(dataModule);
            half.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `class7`=`class7`+1 WHERE `schoolID`=12")});
            half.exec();
            Statement broken(dataModule);
            broken.setLines({QStringLiteral("UPDATE `tav_studentsize` SET `noSuchColumn`=1 WHERE `schoolID`=12")});
            broken.exec();
        });
        QFAIL("a failed change was reported as saved");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("noSuchColumn")), qPrintable(e.message()));
    }
    QCOMPARE(runs, 1);
    QCOMPARE(scalar(QStringLiteral("SELECT class7 FROM tav_studentsize WHERE schoolID = 12")), 0);
}

QTEST_GUILESS_MAIN(FailoverTest)
#include "tst_failover.moc"
