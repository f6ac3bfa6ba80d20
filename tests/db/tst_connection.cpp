#include "ConnectionKiller.h"
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QSignalSpy>
#include <QTest>

// Opening, switching and losing the connection, against the real server.
class ConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failedStartLeavesModuleUsable();
    void connectFailures_data();
    void connectFailures();
    void sameProfileClosesAndReopens();
    void lostConnectionClosesAndTheNextStatementReconnects();

private:
    static QString connectError(TDataSC &dataModule, int profile);
};

void ConnectionTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_connection"));
}

QString ConnectionTest::connectError(TDataSC &dataModule, int profile)
{
    try {
        dataModule.changeNET(profile);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

void ConnectionTest::failedStartLeavesModuleUsable()
{
    // The Internet profile is dead, the intranet one answers.
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection"), NetIntranet));
    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    try {
        dataModule.DataModuleCreate();
        QFAIL("connecting to a dead server succeeded");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n")),
                 qPrintable(e.message()));
    }
    QCOMPARE(dataModule.userID, -1);
    QCOMPARE(dataModule.schoolID, 0);
    QVERIFY(!dataModule.isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.takeFirst().at(0).toBool(), false);

    QVERIFY(dataModule.changeNET(NetIntranet));
    QVERIFY(dataModule.isConnected());
    QCOMPARE(lamp.takeFirst().at(0).toBool(), true);
    QCOMPARE(dataModule.userID, -1);
}

void ConnectionTest::connectFailures_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("heading");
    QTest::newRow("wrong password") << int(ItemPassword) << "Password=wrong'\"pass"
                                    << "DBConnection Error. User name or password are incorrect\r\n\r\n";
    QTest::newRow("unknown user") << int(ItemUser) << "User_Name=nobody"
                                  << "DBConnection Error. User name or password are incorrect\r\n\r\n";
    QTest::newRow("unknown database") << int(ItemDatabase) << "Database=olimp_missing"
                                      << "DBConnection Error. UnknownMistake\r\n\r\n";
    QTest::newRow("unknown host") << int(ItemServer) << "Server=no-such-host.invalid"
                                  << "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n";
}

void ConnectionTest::connectFailures()
{
    QFETCH(int, item);
    QFETCH(QString, value);
    QFETCH(QString, heading);
    ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp_connection"));
    profiles[NetInternet][item] = value;
    TDataSC dataModule(profiles);
    const QString message = connectError(dataModule, NetInternet);
    QVERIFY2(message.startsWith(heading), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral(" поднята ошибка, с сообщением : ")));
    QVERIFY(!dataModule.isConnected());
}

void ConnectionTest::sameProfileClosesAndReopens()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    QVERIFY(dataModule.changeNET(NetInternet));
    QCOMPARE(lamp.size(), 2);
    QCOMPARE(lamp.at(0).at(0).toBool(), false);
    QCOMPARE(lamp.at(1).at(0).toBool(), true);
}

void ConnectionTest::lostConnectionClosesAndTheNextStatementReconnects()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    // Another session kills ours, as a restarted or overloaded server would.
    ConnectionKiller(dataModule).killNow();

    QSignalSpy lamp(&dataModule, &TDataSC::connectionChanged);
    Statement statement(dataModule, QStringLiteral("isViewAnn"));
    try {
        statement.open();
        QFAIL("a statement ran on a killed connection");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("подключится к серверу заново")), qPrintable(e.message()));
    }
    QVERIFY(!dataModule.isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.at(0).at(0).toBool(), false);

    // The next statement connects again to the same network by itself, and runs.
    statement.open();
    QVERIFY(statement.isOpen());
    QVERIFY(dataModule.isConnected());
    QCOMPARE(lamp.size(), 2);
    QCOMPARE(lamp.at(1).at(0).toBool(), true);
}

QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
