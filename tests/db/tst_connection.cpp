/*
 * Tests how the data module opens, switches and loses its connection against a live server, how it
 * words values the server refuses, and how Statement::prefetch sends several statements as one
 * batch. Each test function builds its own TDataSC from the test server's profiles for the
 * olimp_connection database, which initTestCase creates once. Where the order of connecting and
 * disconnecting matters, a QSignalSpy on connectionChanged records each true or false in turn. The
 * batch tests count what reaches the server through the module's statement hook, via Sent, and
 * keep their Statements in a std::list so the pointers given to prefetch stay valid.
 */
#include "ConnectionKiller.h"
#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <list>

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
    void refusedValuesSaidInRussian_data();
    void refusedValuesSaidInRussian();
    void lostConnectionClosesAndTheNextStatementReconnects();
    void batchWithValuesRunsEachStatementOnce();
    void batchStopsAtAFailingStatement();

private:
    static QString connectError(TDataSC &dataModule, int profile);
};

void ConnectionTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_connection"));
}

// Returns the message of the AppError that changeNET throws, or an empty string when it does not
// throw; the bool changeNET returns is dropped, so a false result without a throw also comes back
// empty.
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
        // DataModuleCreate must throw here, because the profile it connects to is the dead one;
        // reaching QFAIL means it connected.
        dataModule.DataModuleCreate();
        QFAIL("connecting to a dead server succeeded");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n")),
                 qPrintable(e.message()));
    }
    // After the failed start no user is set (userID -1, schoolID 0), and exactly one
    // connectionChanged(false) was emitted.
    QCOMPARE(dataModule.userID, -1);
    QCOMPARE(dataModule.schoolID, 0);
    QVERIFY(!dataModule.isConnected());
    QCOMPARE(lamp.size(), 1);
    QCOMPARE(lamp.takeFirst().at(0).toBool(), false);

    // The same object, without being rebuilt, connects to the live profile and emits true; userID
    // stays -1, so connecting alone sets no user.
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
    QTest::addColumn<QString>("cause"); // what follows the heading, in Russian
    // The password holds both a single and a double quote, yet the expected heading is still the
    // one for credentials, so the quotes must reach the server as part of the password rather than
    // break the connection settings.
    QTest::newRow("wrong password") << int(ItemPassword) << "Password=wrong'\"pass"
                                    << "DBConnection Error. User name or password are incorrect\r\n\r\n"
                                    << "Сервер базы данных не принял имя пользователя или пароль.";
    QTest::newRow("unknown user") << int(ItemUser) << "User_Name=nobody"
                                  << "DBConnection Error. User name or password are incorrect\r\n\r\n"
                                  << "Сервер базы данных не принял имя пользователя или пароль.";
    QTest::newRow("unknown database") << int(ItemDatabase) << "Database=olimp_missing"
                                      << "DBConnection Error. UnknownMistake\r\n\r\n"
                                      << "Базы данных, указанной в настройках подключения, нет на сервере, или у учётной записи нет прав на неё";
    // The .invalid top-level domain is reserved and never resolves, so this case always fails at
    // name lookup.
    QTest::newRow("unknown host") << int(ItemServer) << "Server=no-such-host.invalid"
                                  << "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n"
                                  << "Имя сервера базы данных не найдено";
}

void ConnectionTest::connectFailures()
{
    QFETCH(int, item);
    QFETCH(QString, value);
    QFETCH(QString, heading);
    QFETCH(QString, cause);
    ProfileTable profiles = TestServer::profiles(QStringLiteral("olimp_connection"));
    // Only the Internet row gets the broken setting, and connectError connects to that row, so
    // each case has exactly one wrong value.
    profiles[NetInternet][item] = value;
    TDataSC dataModule(profiles);
    const QString message = connectError(dataModule, NetInternet);
    QVERIFY2(message.startsWith(heading), qPrintable(message));
    // The Russian cause must follow the heading directly; mid(heading.size()) drops the heading
    // before comparing.
    QVERIFY2(message.mid(heading.size()).startsWith(cause), qPrintable(message));
    // The fixed phrase that introduces the server's own error text must also be present, after the
    // cause.
    QVERIFY(message.contains(QStringLiteral(" поднята ошибка, с сообщением : ")));
    QVERIFY(!dataModule.isConnected());
}

void ConnectionTest::sameProfileClosesAndReopens()
{
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    // The spy starts after the first connect, so it sees only the second changeNET: a close
    // (false), then a reopen (true), even though the profile is the same.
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
    statement.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    try {
        // The first statement on the killed connection must fail with the lost-connection text,
        // which also tells the user to connect again.
        statement.open();
        QFAIL("a statement ran on a killed connection");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("подключится к серверу заново")), qPrintable(e.message()));
    }
    // That failure alone marks the module disconnected and emits one false.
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

void ConnectionTest::refusedValuesSaidInRussian_data()
{
    // Values the server refuses under its strict mode, with its real error texts.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("cause");
    // Each row gives a statement the server refuses in strict mode, the table to count before and
    // after, and the Russian cause, which names the field by its label in the program; each row
    // name begins with the server's error number.
    QTest::newRow("1406 a surname of 65 letters")
        << "INSERT INTO tav_users (surname, name) VALUES (REPEAT('Ж', 65), 'Анна')" << "tav_users"
        << "Сервер базы данных не принял значение: текст в поле «Фамилия» длиннее, чем вмещает база данных.";
    QTest::newRow("1264 a class out of range")
        << "INSERT INTO tav_users4add (usersID, classStudy) VALUES (1, 99999999999)" << "tav_users4add"
        << "Сервер базы данных не принял значение: число в поле «Класс» вне допустимых пределов";
    QTest::newRow("1366 a class in words")
        << "INSERT INTO tav_users4add (usersID, classStudy) VALUES (1, 'пятый')" << "tav_users4add"
        << "Сервер базы данных не принял значение поля «Класс»: оно не того вида";
}

void ConnectionTest::refusedValuesSaidInRussian()
{
    QFETCH(QString, statement);
    QFETCH(QString, table);
    QFETCH(QString, cause);
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    QSqlQuery query(dataModule.database());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next());
    const int before = query.value(0).toInt();
    QVERIFY(!query.exec(statement));
    const QString heading = QStringLiteral("Ошибка при выполнении запроса «x»:");
    // The message must be the heading, a newline, then the cause, with the server's own text
    // further on.
    const QString message = TDataSC::statementErrorText(heading, query.lastError());
    QVERIFY2(message.startsWith(heading + QLatin1Char('\n') + cause), qPrintable(message));
    QVERIFY2(message.contains(query.lastError().text()), qPrintable(message)); // the server's words follow
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next());
    // An unchanged count shows the row was refused rather than stored clipped or converted.
    QCOMPARE(query.value(0).toInt(), before); // nothing written
}

namespace {

// Counts the statements that go to the server (a batch counts each of its statements once).
struct Sent
{
    explicit Sent(TDataSC &dataModule)
    {
        // The lambda captures this, and names grows by one for each name the hook reports, so
        // names.size() is the number of statements sent to the server.
        dataModule.setStatementHook([this](const QString &name) { names << name; });
    }
    QStringList names;
};

Statement *text(TDataSC &dataModule, const QString &sql, std::list<Statement> &keep)
{
    // std::list elements never move as the list grows, so the returned pointer stays valid for
    // prefetch and every later call; the Statement gets raw SQL instead of a catalogue name.
    Statement &statement = keep.emplace_back(dataModule);
    statement.setText(sql);
    return &statement;
}

} // namespace

void ConnectionTest::batchWithValuesRunsEachStatementOnce()
{
    // A batch with values goes as one compound statement: every value bound, a change's count of
    // rows and new id kept, and each statement's result served to it without asking again.
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    const QString db = QStringLiteral("olimp_connection");
    QVERIFY(TestServer::exec(db, QStringLiteral("CREATE OR REPLACE TABLE kv_batch (id INT AUTO_INCREMENT PRIMARY KEY, "
                                                 "name VARCHAR(40), born DATE)")));
    // TestServer::exec makes the table as the administrator; the grant gives olimp the rights the
    // module's three statements need on it.
    QVERIFY(TestServer::exec(db, QStringLiteral("GRANT SELECT, INSERT, UPDATE ON olimp_connection.kv_batch TO olimp@'%'")));
    QSqlQuery setup(dataModule.database());
    // A quote, a backslash, a four-byte emoji and a comment marker: the value must reach the
    // server unchanged inside the single compound text, or the UPDATE below finds no row.
    const QString name = QStringLiteral("Ёжик ' \\ 🦔 --");
    std::list<Statement> keep;
    Statement *insert = text(dataModule, QStringLiteral("INSERT INTO kv_batch (name, born) VALUES (:name, :born)"), keep);
    insert->bind(QStringLiteral("name"), name);
    // A leap day, read back at the SELECT, shows dates survive the batch.
    insert->bind(QStringLiteral("born"), QDate(2012, 2, 29));
    Statement *count = text(dataModule, QStringLiteral("SELECT COUNT(*) AS n, MAX(born) AS born FROM kv_batch WHERE name = :name"), keep);
    count->bind(QStringLiteral("name"), name);
    Statement *rename = text(dataModule, QStringLiteral("UPDATE kv_batch SET name = :other WHERE name = :name"), keep);
    rename->bind(QStringLiteral("name"), name);
    rename->bind(QStringLiteral("other"), QStringLiteral("Ёж"));

    Sent sent(dataModule);
    // The hook still reports three names for the one batch, one per statement.
    Statement::prefetch({insert, count, rename});
    QCOMPARE(sent.names.size(), 3);
    insert->exec();
    QCOMPARE(insert->rowsAffected(), 1);
    QVERIFY(insert->query().lastInsertId().toInt() > 0);
    count->open();
    QCOMPARE(count->intValue(QStringLiteral("n")), 1);
    QCOMPARE(count->value(QStringLiteral("born")).toDate(), QDate(2012, 2, 29));
    rename->exec();
    QCOMPARE(rename->rowsAffected(), 1);
    // Still three after exec, open and exec, so each statement took its result from the batch
    // instead of going to the server again.
    QCOMPARE(sent.names.size(), 3); // all three came from the batch

    QVERIFY(setup.exec(QStringLiteral("SELECT COUNT(*), MIN(name) FROM kv_batch")) && setup.next());
    QCOMPARE(setup.value(0).toInt(), 1);
    QCOMPARE(setup.value(1).toString(), QStringLiteral("Ёж"));
}

void ConnectionTest::batchStopsAtAFailingStatement()
{
    // A statement that fails stops the batch: the change after it is not made there, and runs
    // once, on its own, when its turn comes; the failing one reports its own error then.
    TDataSC dataModule(TestServer::profiles(QStringLiteral("olimp_connection")));
    QVERIFY(dataModule.changeNET(NetInternet));
    const QString db = QStringLiteral("olimp_connection");
    QVERIFY(TestServer::exec(db, QStringLiteral("CREATE OR REPLACE TABLE kv_batch (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40))")));
    QVERIFY(TestServer::exec(db, QStringLiteral("GRANT SELECT, INSERT, UPDATE ON olimp_connection.kv_batch TO olimp@'%'")));
    QSqlQuery setup(dataModule.database());
    std::list<Statement> keep;
    Statement *good = text(dataModule, QStringLiteral("SELECT :a + 1 AS b"), keep);
    good->bind(QStringLiteral("a"), 41);
    Statement *bad = text(dataModule, QStringLiteral("SELECT nosuch FROM kv_batch WHERE id = :id"), keep);
    bad->bind(QStringLiteral("id"), 1);
    Statement *insert = text(dataModule, QStringLiteral("INSERT INTO kv_batch (name) VALUES (:name)"), keep);
    insert->bind(QStringLiteral("name"), QStringLiteral("после ошибки"));

    Sent sent(dataModule);
    // The batch stops at the failing SELECT, so the INSERT after it is not run.
    Statement::prefetch({good, bad, insert});
    QVERIFY(setup.exec(QStringLiteral("SELECT COUNT(*) FROM kv_batch")) && setup.next());
    // An empty table right after prefetch proves the INSERT did not run in the batch.
    QCOMPARE(setup.value(0).toInt(), 0);
    good->open();
    QCOMPARE(good->intValue(QStringLiteral("b")), 42);
    // The count is unchanged after good opens, so its result came from the batch.
    QCOMPARE(sent.names.size(), 3);
    try {
        // The failing statement reports its own error only when its turn comes.
        bad->open();
        QFAIL("a statement with an unknown column ran");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("nosuch")), qPrintable(e.message()));
    }
    insert->exec();
    QCOMPARE(insert->rowsAffected(), 1);
    QVERIFY(setup.exec(QStringLiteral("SELECT COUNT(*) FROM kv_batch")) && setup.next());
    // The INSERT has now run on its own, and one row shows it ran exactly once.
    QCOMPARE(setup.value(0).toInt(), 1);
    // A failed statement in a batch leaves the connection up.
    QVERIFY(dataModule.isConnected());
}

QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
