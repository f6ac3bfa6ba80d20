#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The program's account can do what its statements do and nothing more: no changing the
// schema, no handing rights on, no server files, no other database. A refusal says so in
// Russian.
class LeastPrivilegeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void accountHasOnlyTableRights();
    void refused_data();
    void refused();

private:
    std::unique_ptr<TDataSC> m_dataModule;
    QTemporaryDir m_scratch; // where a server file would land if the account could write one
};

void LeastPrivilegeTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_leastprivilege"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_leastprivilege")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    // A database of the same server that is not the program's.
    QSqlQuery admin(TestServer::admin());
    QVERIFY(admin.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS `kevran_other`")));
    QVERIFY(admin.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `kevran_other`.`notes` (`id` INT)")));
}

void LeastPrivilegeTest::accountHasOnlyTableRights()
{
    QSqlQuery grants(m_dataModule->database());
    QVERIFY(grants.exec(QStringLiteral("SHOW GRANTS")));
    int tableGrants = 0;
    while (grants.next()) {
        const QString grant = grants.value(0).toString();
        if (grant.startsWith(QLatin1String("GRANT USAGE ON *.*"))) {
            QVERIFY2(grant.contains(QLatin1String("REQUIRE SSL")), qPrintable(grant));
            continue;
        }
        // Only SELECT/INSERT/UPDATE/DELETE on single tables and EXECUTE on single procedures of
        // the program's databases (the fixture's server holds one per test program).
        static const QRegularExpression onOne(QStringLiteral("^GRANT [A-Z, ]+ ON (PROCEDURE |FUNCTION )?`olimp[a-z0-9_]*`\\.`[^`]+` TO "));
        QVERIFY2(onOne.match(grant).hasMatch(), qPrintable(grant));
        const QString verbs = grant.section(QLatin1String(" ON "), 0, 0).mid(6);
        for (const QString &verb : verbs.split(QStringLiteral(", ")))
            QVERIFY2(QStringList({"SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE"}).contains(verb), qPrintable(grant));
        QVERIFY2(!grant.contains(QLatin1String("WITH GRANT OPTION")), qPrintable(grant));
        ++tableGrants;
    }
    QVERIFY(tableGrants > 10);
}

void LeastPrivilegeTest::refused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("drop a table") << "DROP TABLE `tav_users`";
    QTest::newRow("alter a table") << "ALTER TABLE `tav_users` ADD `x` INT";
    QTest::newRow("create a table") << "CREATE TABLE `tav_new` (`id` INT)";
    QTest::newRow("read a lookup it never writes, for writing") << "DELETE FROM `tav_periods`";
    QTest::newRow("the server's accounts") << "SELECT `User` FROM `mysql`.`user`";
    QTest::newRow("another database") << "SELECT COUNT(*) FROM `kevran_other`.`notes`";
    QTest::newRow("hand a right on") << "GRANT SELECT ON `olimp_leastprivilege`.`tav_users` TO 'olimp'@'%'";
    QTest::newRow("write a server file")
        << QStringLiteral("SELECT 1 INTO OUTFILE '%1'").arg(m_scratch.filePath(QStringLiteral("outfile")));
}

void LeastPrivilegeTest::refused()
{
    QFETCH(QString, sql);
    Statement statement(*m_dataModule);
    statement.setText(sql);
    try {
        statement.exec();
        QFAIL("the program's account was allowed to do it");
    } catch (const AppError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("denied")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("нет прав на это действие")), qPrintable(e.message()));
    }
    QVERIFY(m_dataModule->isConnected());
}

QTEST_GUILESS_MAIN(LeastPrivilegeTest)
#include "tst_leastprivilege.moc"
