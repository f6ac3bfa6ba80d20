#include "TestServer.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"

#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTest>

// Every statement of the catalogue runs on the schema, as a coordinator's own account: a statement naming a column or table
// that does not exist fails here, not in front of a coordinator. So does every statement a
// builder makes, with the builder's sample inputs.
class CatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyStatementRuns_data();
    void everyStatementRuns();
    void sortSqlReordersAndIsRemembered();

private:
    std::unique_ptr<TDataSC> m_dataModule;
};

void CatalogueTest::initTestCase()
{
    TestServer::createDatabase(QStringLiteral("olimp_catalogue"));
    // As the program runs: school 12's coordinator signed in as his own account, on the views
    // of his school.
    m_dataModule = std::make_unique<TDataSC>(TestServer::signInProfiles(QStringLiteral("olimp_catalogue")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->signInAs(TestServer::accountOf(QStringLiteral("olimp_catalogue"), 101), TestServer::demoPassword1);
}

void CatalogueTest::everyStatementRuns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("sqlMode");
    // The centre's server may be MySQL 8 with its default mode: no plain column beside an
    // aggregate without grouping, strict writes, no zero dates.
    const QString mysql8 = QStringLiteral("ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                                          "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
    StatementCatalogue catalogue;
    for (const QString &name : catalogue.names()) {
        const QStringList lines = catalogue.lines(name);
        QTest::addRow("%s, MariaDB default", qPrintable(name)) << name << lines << false << QString();
        QTest::addRow("%s, MySQL 8 default", qPrintable(name)) << name << lines << false << mysql8;
    }
    for (const StatementBuilders::Sample &sample : StatementBuilders::samples()) {
        const BuiltStatement built = sample.build(catalogue);
        QVERIFY2(!built.lines.isEmpty(), qPrintable(sample.name));
        QTest::addRow("built %s, MariaDB default", qPrintable(sample.name)) << built.name << built.lines << true << QString();
        QTest::addRow("built %s, MySQL 8 default", qPrintable(sample.name)) << built.name << built.lines << true << mysql8;
    }
}

void CatalogueTest::everyStatementRuns()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    QFETCH(bool, built);
    QFETCH(QString, sqlMode);
    QSqlQuery mode(m_dataModule->database());
    QVERIFY2(mode.exec(sqlMode.isEmpty() ? QStringLiteral("SET SESSION sql_mode = DEFAULT")
                                         : QStringLiteral("SET SESSION sql_mode = '%1'").arg(sqlMode)),
             qPrintable(mode.lastError().text()));
    Statement statement(*m_dataModule, BuiltStatement{name, lines});
    // NULL fits every parameter type; what matters is that the server accepts the text.
    // Calls of procedures that refuse NULL get values of the demo data instead.
    static const QHash<QString, QVariantMap> samples = {
        {QStringLiteral("DeleteUser"), {{QStringLiteral("roleID"), 4}, {QStringLiteral("idRecord"), 1001}}},
        {QStringLiteral("INSuser4add"), {{QStringLiteral("usersID"), 101}}},
        {QStringLiteral("SETchangeRole"), {{QStringLiteral("roleID"), 7}, {QStringLiteral("idRec"), 101}}},
        {QStringLiteral("INSeduUserReg"), {{QStringLiteral("userID"), 1001}, {QStringLiteral("educationListID"), 2},
                                           {QStringLiteral("classPart"), 5}}},
        {QStringLiteral("INSclassTransfer"), {{QStringLiteral("schoolID"), 12}, {QStringLiteral("userID"), 101}}},
    };
    for (const QString &param : statement.parameterNames())
        statement.bind(param, samples.value(name).value(param));
    // The deleting procedure commits its own transaction: each run deletes another pupil.
    if (name == QLatin1String("DeleteUser") && !sqlMode.isEmpty())
        statement.bind(QStringLiteral("idRecord"), 1002);
    QSqlDatabase db = m_dataModule->database();
    QVERIFY(db.transaction());
    const QString verb = statement.lines().value(0).section(QLatin1Char(' '), 0, 0).toUpper();
    try {
        if (verb == QLatin1String("SELECT")) {
            statement.open();
            // A title click re-sorts a list by a column: the text stays whole and still runs,
            // whatever its last line is (an order, a condition, a grouping). Built statements
            // and reads that lock rows are no lists.
            const QString field = statement.query().record().fieldName(0);
            statement.close();
            static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            const bool locks = lines.last().endsWith(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive);
            if (!built && !locks && column.match(field).hasMatch()) {
                Statement sorted(*m_dataModule);
                sorted.setLines(TDataSC::orderedLines(statement.lines(), field));
                for (const QString &param : sorted.parameterNames())
                    sorted.bind(param, samples.value(name).value(param));
                sorted.open();
                sorted.close();
            }
        } else {
            statement.exec();
        }
    } catch (const AppError &e) {
        db.rollback();
        // The server took the text and the account's rights, and refused only the row the
        // sample values make: one outside the coordinator's school (NULL for his school, his
        // pupil, his municipality) fails the views' check or the tables' trigger.
        const QString code = m_dataModule->lastErrorCode();
        if (code == QLatin1String("1369") || code == QLatin1String("1644"))
            return;
        // The program runs as the least-privileged account: name the right it lacks.
        QFAIL(qPrintable(e.message() + QLatin1Char('\n') + TestServer::missingGrant(e.message())));
    }
    statement.close();
    QVERIFY(db.rollback());
}

void CatalogueTest::sortSqlReordersAndIsRemembered()
{
    QSqlQuery insert(TestServer::admin(QStringLiteral("olimp_catalogue")));
    QVERIFY(insert.exec(QStringLiteral("DELETE FROM `tav_permissionuser` WHERE `roleID`=7")));
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO `tav_permissionuser` (`roleID`,`MenuItem`,`permission`) "
                                       "VALUES (7,'N30',1),(7,'N11',0),(7,'N20',1)")));

    // A list statement keeps its order clause as its last line.
    const QString name = QStringLiteral("testPermissionList");
    m_dataModule->catalogue().setLines(name, {QStringLiteral("SELECT `MenuItem`,`permission` FROM `tav_permissionuser`"),
                                              QStringLiteral("WHERE `roleID`=:role"),
                                              QStringLiteral("ORDER BY `permission`")});
    Statement first(*m_dataModule, name);
    first.bind(QStringLiteral("ROLE"), 7);
    first.open();
    QCOMPARE(first.textValue(QStringLiteral("MenuItem")), QStringLiteral("N11"));
    m_dataModule->SortSQL(first, QStringLiteral("MenuItem"));
    QStringList order;
    for (; !first.eof(); first.next())
        order << first.textValue(QStringLiteral("MenuItem"));
    QCOMPARE(order, (QStringList{"N11", "N20", "N30"}));

    // Clicking the same title again sorts the same way, with the parameters bound before;
    // a window opened later gets the order.
    m_dataModule->SortSQL(first, QStringLiteral("MenuItem"));
    QCOMPARE(first.recordCount(), 3);
    QCOMPARE(first.textValue(QStringLiteral("MenuItem")), QStringLiteral("N11"));
    Statement later(*m_dataModule, name);
    later.bind(QStringLiteral("ROLE"), 7);
    QCOMPARE(later.lines().last(), QStringLiteral("ORDER BY MenuItem"));

    // A column the statement does not have: the server's error, and the list stays closed.
    QVERIFY_THROWS_EXCEPTION(AppError, m_dataModule->SortSQL(later, QStringLiteral("noSuchColumn")));
    QVERIFY(!later.isOpen());
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
