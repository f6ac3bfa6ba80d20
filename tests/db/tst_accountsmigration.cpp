#include "TestServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The migration of a centre's server that runs the shared account today: scripts/accounts.sh
// adds the views database, the routines and the accounts, may be run again, and is rolled
// back to exactly the tables and rows there were.
class AccountsMigrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installIsRepeatableAndRollsBack();

private:
    static bool accounts(const QStringList &arguments, QString *output = nullptr);
    static QString snapshot(const QString &db);

    const QString m_db = QStringLiteral("olimp_migration");
};

bool AccountsMigrationTest::accounts(const QStringList &arguments, QString *output)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(KEVRAN_SOURCE_DIR "/scripts/accounts.sh"),
                 arguments + QStringList{QStringLiteral("--socket=") + TestServer::socket(), QStringLiteral("-uroot")});
    const bool ok = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    const QString text = QString::fromUtf8(script.readAll());
    if (output)
        *output = text;
    if (!ok)
        qWarning("accounts.sh %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(text));
    return ok;
}

// The tables, routines and triggers of the base database with their row counts, and the
// server's accounts that belong to it.
QString AccountsMigrationTest::snapshot(const QString &db)
{
    QStringList parts;
    QSqlQuery query(TestServer::admin());
    query.exec(QStringLiteral("SELECT table_name, table_rows FROM information_schema.tables WHERE table_schema='%1' "
                              "ORDER BY table_name").arg(db));
    while (query.next())
        parts << query.value(0).toString() + QLatin1Char('=')
                     + TestServer::scalar(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(query.value(0).toString()));
    query.exec(QStringLiteral("SELECT routine_name FROM information_schema.routines WHERE routine_schema='%1' ORDER BY 1").arg(db));
    while (query.next())
        parts << QStringLiteral("routine ") + query.value(0).toString();
    query.exec(QStringLiteral("SELECT trigger_name FROM information_schema.triggers WHERE trigger_schema='%1' ORDER BY 1").arg(db));
    while (query.next())
        parts << QStringLiteral("trigger ") + query.value(0).toString();
    query.exec(QStringLiteral("SELECT User FROM mysql.user WHERE User LIKE '%1\\_%' ORDER BY 1").arg(db));
    while (query.next())
        parts << QStringLiteral("account ") + query.value(0).toString();
    query.exec(QStringLiteral("SELECT schema_name FROM information_schema.schemata WHERE schema_name='%1_school'").arg(db));
    while (query.next())
        parts << QStringLiteral("database ") + query.value(0).toString();
    return parts.join(QLatin1Char('\n'));
}

void AccountsMigrationTest::initTestCase()
{
    // Today's server: the tables and their procedures, no personal accounts.
    qputenv("KEVRAN_DB_NO_SCHOOL", "1");
    TestServer::createDatabase(m_db);
    qunsetenv("KEVRAN_DB_NO_SCHOOL");
    QCOMPARE(TestServer::scalar(QString(), QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                                          "WHERE schema_name='%1_school'").arg(m_db)),
             QStringLiteral("0"));
}

void AccountsMigrationTest::installIsRepeatableAndRollsBack()
{
    const QString before = snapshot(m_db);
    QVERIFY(accounts({QStringLiteral("install"), m_db}));
    QVERIFY(accounts({QStringLiteral("accounts"), m_db}));
    // Every coordinator (the blocked one too) has an account now, each with a first password
    // queued for the mail sender and nothing that anyone knows before the mail goes out.
    QCOMPARE(TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_dbaccounts")),
             TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_users WHERE roleID=7")));
    QCOMPARE(TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_outbox WHERE kind='first' AND state='queued'")),
             QStringLiteral("3"));
    const QString installed = snapshot(m_db);

    // Again: nothing added twice, no account re-created (no second first password).
    QVERIFY(accounts({QStringLiteral("install"), m_db}));
    QVERIFY(accounts({QStringLiteral("accounts"), m_db}));
    QCOMPARE(snapshot(m_db), installed);
    QCOMPARE(TestServer::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tav_outbox")), QStringLiteral("3"));

    // The school's coordinator works through the views once his first password is in force.
    const QString first = TestServer::scalar(m_db, QStringLiteral("SELECT secret FROM tav_outbox WHERE userID=101"));
    QVERIFY(TestServer::exec(m_db, QStringLiteral("CALL outboxDelivered((SELECT id FROM tav_outbox WHERE userID=101), NULL)")));
    QSqlDatabase coordinator = TestServer::plainClient(QStringLiteral("migrated"), m_db, TestServer::accountOf(m_db, 101), first);
    QVERIFY2(coordinator.isOpen(), qPrintable(coordinator.lastError().text()));
    QSqlQuery mine(coordinator);
    QVERIFY(mine.exec(QStringLiteral("SELECT COUNT(*), MIN(schoolID), MAX(schoolID) FROM tav_users")) && mine.next());
    QVERIFY(mine.value(0).toInt() > 0);
    QCOMPARE(mine.value(1).toInt(), 12);
    QCOMPARE(mine.value(2).toInt(), 12);
    coordinator.close();

    // Rolled back: the server as it was.
    QVERIFY(accounts({QStringLiteral("rollback"), m_db}));
    QCOMPARE(snapshot(m_db), before);
    // And it can be installed again after a rollback.
    QVERIFY(accounts({QStringLiteral("install"), m_db}));
    QVERIFY(accounts({QStringLiteral("rollback"), m_db}));
    QCOMPARE(snapshot(m_db), before);
}

QTEST_GUILESS_MAIN(AccountsMigrationTest)
#include "tst_accountsmigration.moc"
