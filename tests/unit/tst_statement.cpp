/*
 * Tests the data layer without a database server. A Statement takes its SQL from setText or, by
 * name, from the catalogue, then finds named placeholders and binds values to them.
 * StatementCatalogue loads each statement from its resource file as trimmed, non-comment lines and
 * splices shared parts in. TDataSC supplies re-sorting of a statement's last line, connection
 * error texts and connection-loss detection. The remaining tests cover DEcryptText's character
 * shift, the built-in connection profiles and the order of the connection parameters.
 */
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/ConnectionProfile.h"
#include "data/Statement.h"
#include "data/StatementCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QTest>

// Statements, the catalogue and the connection texts, without a server.
class StatementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholders_data();
    void placeholders();
    void bindIgnoresCaseButRefusesUnknownNames();
    void runningWithoutConnectionIsRefused();
    void catalogueDropsCommentsAndKeepsLines();
    void catalogueHoldsEachStatementAsItsFileLines();
    void catalogueTakesInSharedParts();
    void sortSqlRefusesAnythingButAColumnName();
    void sortSqlNeverCutsACondition_data();
    void sortSqlNeverCutsACondition();
    void fullNamesAreJoinedNullSafely();
    void decryptText_data();
    void decryptText();
    void builtInProfilesAreComplete();
    void connectionParametersOrder();
    void connectErrorHeadings_data();
    void connectErrorHeadings();
    void everyConnectionLossReadsAsServerGone();
};

void StatementTest::placeholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // A name used twice is listed once, in order of first use, with its case kept.
    QTest::newRow("one") << "SELECT 1 FROM t WHERE `email` = :login" << QStringList{"login"};
    QTest::newRow("twice counts once") << "WHERE a=:id OR b=:id AND c=:Other" << QStringList{"id", "Other"};
    // A colon inside single, double or backtick quotes is not a placeholder, and neither is the
    // one in a quoted time like '12:30'.
    QTest::newRow("inside quotes") << "SELECT ':no', \":nor\", `:neither` FROM t WHERE x=:yes" << QStringList{"yes"};
    // A backslash-escaped quote does not end the string, so ":no" stays inside it.
    QTest::newRow("escaped quote") << "SELECT 'it\\'s :no' FROM t WHERE x=:yes" << QStringList{"yes"};
    // Placeholder names may contain digits and underscores.
    QTest::newRow("time literal") << "SELECT '12:30' , :a1_b" << QStringList{"a1_b"};
    QTest::newRow("none") << "SELECT `MenuItem` FROM `tav_permissionuser`" << QStringList{};
}

void StatementTest::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    // Constructing TDataSC does not need a server; these tests only parse and bind.
    TDataSC dataModule;
    Statement statement(dataModule);
    statement.setText(sql);
    QCOMPARE(statement.parameterNames(), names);
}

void StatementTest::bindIgnoresCaseButRefusesUnknownNames()
{
    TDataSC dataModule;
    Statement statement(dataModule, QStringLiteral("LastEnter"));
    // Matching ignores case. The leading colon is also accepted, as the next bind shows.
    statement.bind(QStringLiteral("LASTENTER"), QDate(2026, 1, 1));
    statement.bind(QStringLiteral(":userid"), 5);
    try {
        // A name the statement's text does not use throws AppError, and the message includes the
        // name.
        statement.bind(QStringLiteral("LOGIN"), QStringLiteral("x"));
        QFAIL("an unknown parameter was accepted");
    } catch (const AppError &e) {
        QVERIFY(e.message().contains(QStringLiteral("LOGIN")));
    }
}

void StatementTest::runningWithoutConnectionIsRefused()
{
    TDataSC dataModule;
    Statement statement(dataModule, QStringLiteral("isViewAnn"));
    statement.bind(QStringLiteral("sessionRole"), TDataSC::roleID);
    // Opening without a connection throws AppError. Afterwards the statement reports closed and at
    // end, and a field read gives 0 instead of failing.
    QVERIFY_THROWS_EXCEPTION(AppError, statement.open());
    QVERIFY(!statement.isOpen());
    QVERIFY(statement.eof());
    QCOMPARE(statement.intValue(QStringLiteral("isActive")), 0);
}

void StatementTest::catalogueDropsCommentsAndKeepsLines()
{
    // Lines starting with "--" are dropped, even when they contain a placeholder-like name. Blank
    // lines are dropped too, the rest are trimmed, and both CRLF and LF endings are accepted.
    const QStringList lines = StatementCatalogue::parse(
        QStringLiteral("-- reads :nothing\r\nSELECT a\r\n\r\nFROM t\r\n  ORDER BY a  \n"));
    QCOMPARE(lines, (QStringList{"SELECT a", "FROM t", "ORDER BY a"}));
}

void StatementTest::catalogueHoldsEachStatementAsItsFileLines()
{
    StatementCatalogue catalogue;
    // The statements sign-in runs before any window opens.
    for (const char *name : {"Qauthorization", "LastEnter", "checkPass", "isViewAnn", "GETadv", "Permission"})
        QVERIFY2(catalogue.contains(QString::fromLatin1(name)), name);
    // A statement is held as its file's lines, one for one: a re-sort replaces the last line,
    // so the catalogue neither joins nor splits them. Qauthorization's file has eight, the last
    // its group clause.
    QFile file(QStringLiteral(":/sql/Qauthorization.sql"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList written;
    // This reading trims lines and skips blank ones but does not drop comment lines, so the
    // comparison holds only while the file has none.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            written << line.trimmed();
    }
    QCOMPARE(catalogue.lines(QStringLiteral("Qauthorization")), written);
    QCOMPARE(catalogue.lines(QStringLiteral("Qauthorization")).size(), 8);
    QCOMPARE(catalogue.lines(QStringLiteral("Qauthorization")).last(),
             QStringLiteral("group by `id`,`password`,`surname`,`name`,`patronymic`,`schoolID`"));
    // An unknown name is an error with the name in it, never an empty statement.
    QVERIFY_THROWS_EXCEPTION(AppError, catalogue.lines(QStringLiteral("noSuchStatement")));
}

void StatementTest::catalogueTakesInSharedParts()
{
    StatementCatalogue catalogue;
    // The rating's list and its rated rows take the same conditions, in place of the line
    // that names the part.
    const QStringList part = StatementCatalogue::fileLines(QStringLiteral("GETratingScores")).mid(3);
    QVERIFY(!part.isEmpty());
    for (const QString &name : {QStringLiteral("GETratingScores"), QStringLiteral("GETcreateRaitngFinal")}) {
        const QString text = catalogue.lines(name).join(QLatin1Char('\n'));
        // The part's lines must appear as one unbroken run in each statement that takes it in.
        QVERIFY2(text.contains(part.join(QLatin1Char('\n'))), qPrintable(name));
    }
    QVERIFY(part.first().startsWith(QLatin1String("WHERE ")));
    // No statement keeps a line naming a part.
    for (const QString &name : catalogue.names()) {
        for (const QString &line : catalogue.lines(name))
            QVERIFY2(!line.startsWith(QLatin1String("@include")), qPrintable(name));
    }
    // fileLines throws on an unknown name just as lines does.
    QVERIFY_THROWS_EXCEPTION(AppError, StatementCatalogue::fileLines(QStringLiteral("noSuchStatement")));
}

void StatementTest::sortSqlRefusesAnythingButAColumnName()
{
    TDataSC dataModule;
    Statement statement(dataModule, QStringLiteral("Permission"));
    const QStringList before = statement.lines();
    // Each candidate that is not a bare column name throws AppError: one with a statement
    // separator, an expression, one with a blank, the empty text, and one with a backtick and a
    // comment marker.
    for (const char *field : {"FIO; DROP TABLE tav_users", "1=1", "a b", "", "name`--"})
        QVERIFY_THROWS_EXCEPTION(AppError, dataModule.SortSQL(statement, QString::fromLatin1(field)));
    // After the refusals, both the statement and the catalogue's copy still equal the original
    // lines.
    QCOMPARE(statement.lines(), before);
    QCOMPARE(dataModule.catalogue().lines(QStringLiteral("Permission")), before);
}

void StatementTest::sortSqlNeverCutsACondition_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");
    const QString select = QStringLiteral("SELECT `id`,`surname` FROM `tav_users`");
    const QString where = QStringLiteral("WHERE `schoolID`=:schoolID");
    const QString search = QStringLiteral("and UPPER(`surname`) LIKE concat('%',UPPER(:searchString),'%')");
    const QString by = QStringLiteral("ORDER BY surname");
    // The last line is replaced when, after leading blanks, it begins with "order by" in any case.
    // The new clause is "ORDER BY " followed by the field without quotes.
    QTest::newRow("order line replaced") << QStringList{select, where, "order by FIO"} << QStringList{select, where, by};
    QTest::newRow("upper-case order line replaced") << QStringList{select, where, "ORDER BY `id` DESC"}
                                                    << QStringList{select, where, by};
    QTest::newRow("order line with blanks before it") << QStringList{select, "  Order  By id"} << QStringList{select, by};
    QTest::newRow("last line a condition: appended") << QStringList{select, where, search}
                                                     << QStringList{select, where, search, by};
    QTest::newRow("last line a group clause: appended") << QStringList{select, "group by `id`"}
                                                        << QStringList{select, "group by `id`", by};
    // An identifier that merely contains "order" is not a clause, so the new clause is appended.
    QTest::newRow("field named like order: appended") << QStringList{select, "WHERE `orderBy`=1"}
                                                      << QStringList{select, "WHERE `orderBy`=1", by};
    // An empty last line is removed before the clause is added.
    QTest::newRow("empty last line dropped") << QStringList{select, where, ""} << QStringList{select, where, by};
    // A trailing order clause at the top level of the last line is cut off there, keeping the
    // condition in front of it.
    QTest::newRow("order clause ending the condition line: cut there")
        << QStringList{select, "WHERE `isActive`=1 and (`nameEdu` NOT LIKE '%II%') order by name"}
        << QStringList{select, "WHERE `isActive`=1 and (`nameEdu` NOT LIKE '%II%')", by};
    // An order clause inside brackets belongs to a subquery and is left alone.
    QTest::newRow("order clause inside brackets: kept")
        << QStringList{select, "WHERE `id` IN (SELECT `id` FROM `t` order by `id`) and 1=1"}
        << QStringList{select, "WHERE `id` IN (SELECT `id` FROM `t` order by `id`) and 1=1", by};
    QTest::newRow("one line") << QStringList{select} << QStringList{select, by};
    // With no lines at all, the result is the clause alone.
    QTest::newRow("nothing") << QStringList{} << QStringList{by};
}

void StatementTest::sortSqlNeverCutsACondition()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    QCOMPARE(TDataSC::orderedLines(lines, QStringLiteral("surname")), sorted);
    // A second click on the same title gives the same text.
    QCOMPARE(TDataSC::orderedLines(sorted, QStringLiteral("surname")), sorted);
}

void StatementTest::fullNamesAreJoinedNullSafely()
{
    // concat() of a NULL part is NULL: a pupil without a patronymic would have no name at all.
    // Every statement that joins name parts, those to come included, uses CONCAT_WS.
    static const QRegularExpression plainConcat(QStringLiteral("(?<![_A-Za-z])concat\\s*\\(([^()]|\\([^()]*\\))*"
                                                               "(surname|patronymic)"),
                                                QRegularExpression::CaseInsensitiveOption);
    StatementCatalogue catalogue;
    for (const QString &name : catalogue.names()) {
        // Lines are joined with blanks, so a concat split across lines is still found.
        const QString text = catalogue.lines(name).join(QLatin1Char(' '));
        QVERIFY2(!plainConcat.match(text).hasMatch(), qPrintable(name + QStringLiteral(": ") + text));
    }
    // These two lines check the pattern itself: the plain form must match and the null-safe form
    // must not.
    QVERIFY(plainConcat.match(QStringLiteral("SELECT concat(A.`surname`,' ',A.`name`) as FIO")).hasMatch());
    QVERIFY(!plainConcat.match(QStringLiteral("SELECT CONCAT_WS(' ',A.`surname`,A.`name`) as FIO")).hasMatch());
}

void StatementTest::decryptText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("plain");
    // An empty text stays empty whatever the key.
    QTest::newRow("empty") << QString() << 7 << QString();
    QTest::newRow("shift") << "Rolps0Nhyudq5359" << 3 << "Olimp-Kevran2026";
    // The key is subtracted from each character code modulo 65536: 2 minus 5 wraps to 0xFFFD.
    QTest::newRow("wraps below zero") << QString(QChar(2)) << 5 << QString(QChar(0xFFFD));
    // A negative key shifts upwards: 'A' minus -1 is 'B'.
    QTest::newRow("negative key") << "A" << -1 << "B";
    // Characters outside Latin shift the same way: code 0x0430 plus 10, minus 10, is 0x0430.
    QTest::newRow("cyrillic") << QString(QChar(0x0430 + 10)) << 10 << QStringLiteral("а");
}

void StatementTest::decryptText()
{
    QFETCH(QString, stored);
    QFETCH(int, key);
    QFETCH(QString, plain);
    QCOMPARE(DEcryptText(stored, key), plain);
}

void StatementTest::builtInProfilesAreComplete()
{
    // A ProfileTable is indexed by network kind and then by item, and each entry is a "Key=value"
    // text.
    const ProfileTable profiles = builtInProfiles();
    for (const ProfileRow &row : profiles) {
        // Signed out: the sign-in account of the coordinators' views database, whose password
        // is its name; no secret of any account that reads a school's data.
        QCOMPARE(row[ItemUser], QStringLiteral("User_Name=olimp_signin"));
        QCOMPARE(row[ItemDatabase], QStringLiteral("Database=olimp_school"));
        QCOMPARE(row[ItemPassword], QStringLiteral("Password=olimp_signin"));
        QVERIFY(row[ItemServer].startsWith(QStringLiteral("Server=")));
    }
    // The profiles differ in port: the internet profile uses a non-standard one, the intranet
    // profile 3306.
    QCOMPARE(profiles[NetInternet][ItemPort], QStringLiteral("Port=17001"));
    QCOMPARE(profiles[NetIntranet][ItemPort], QStringLiteral("Port=3306"));
}

void StatementTest::connectionParametersOrder()
{
    // Ten entries: first the profile's own five items in the order server, database, user,
    // password, port, then five fixed driver settings.
    const QStringList params = connectionParameters(builtInProfiles()[NetIntranet]);
    QCOMPARE(params.size(), 10);
    QVERIFY(params[0].startsWith(QStringLiteral("Server=")));
    QCOMPARE(params[1], QStringLiteral("Database=olimp_school"));
    QCOMPARE(params[2], QStringLiteral("User_Name=olimp_signin"));
    QVERIFY(params[3].startsWith(QStringLiteral("Password=")));
    QCOMPARE(params[4], QStringLiteral("Port=3306"));
    QCOMPARE(params.mid(5), (QStringList{"DriverName=MySQL", "DriverID=MySQL", "CharacterSet=utf8",
                                         "Compress=false", "TinyIntFormat=tifBoolean"}));
    // parameterValue matches the key ignoring case and returns an empty string when the key is
    // missing.
    QCOMPARE(parameterValue(params, QStringLiteral("port")), QStringLiteral("3306"));
    QCOMPARE(parameterValue(params, QStringLiteral("Missing")), QString());
}

void StatementTest::connectErrorHeadings_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("heading");
    // Each heading ends with two CRLF pairs and is chosen by the error's native code. 1045 means
    // bad credentials, 1862 an expired password, and the lost-connection codes a server that
    // cannot be reached. Any other code, such as 1049 or 1044, gets the unknown heading.
    const QString user = "DBConnection Error. User name or password are incorrect\r\n\r\n";
    const QString expired = "DBConnection Error. User password is expired\r\n\r\n";
    const QString gone = "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n";
    const QString other = "DBConnection Error. UnknownMistake\r\n\r\n";
    QTest::newRow("1045 access denied") << "1045" << user;
    QTest::newRow("1862 must change password") << "1862" << expired;
    QTest::newRow("2002 nothing listening") << "2002" << gone;
    QTest::newRow("2003 cannot connect") << "2003" << gone;
    QTest::newRow("2005 unknown host") << "2005" << gone;
    QTest::newRow("2013 lost") << "2013" << gone;
    QTest::newRow("1049 unknown database") << "1049" << other;
    QTest::newRow("1044 no rights") << "1044" << other;
}

void StatementTest::connectErrorHeadings()
{
    QFETCH(QString, code);
    QFETCH(QString, heading);
    // The fourth argument is the native error code, which is what the heading is chosen by. The
    // database text must reappear in the message.
    const QSqlError error(QStringLiteral("driver"), QStringLiteral("server says no"),
                          QSqlError::ConnectionError, code);
    const QString text = TDataSC::connectErrorText(error);
    QVERIFY2(text.startsWith(heading), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(" поднята ошибка, с сообщением : ")));
    QVERIFY(text.contains(QStringLiteral("server says no")));
}

void StatementTest::everyConnectionLossReadsAsServerGone()
{
    const QString gone = "DBConnection Error. DBMS is not accessible due to some reason\r\n\r\n";
    // Every code TDataSC counts as a connection loss must be recognised as one and must get the
    // "not accessible" heading.
    for (const QString &code : TDataSC::connectionLossCodes()) {
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("gone"), QSqlError::ConnectionError, code);
        QVERIFY2(TDataSC::isConnectionLoss(error), qPrintable(code));
        QVERIFY2(TDataSC::connectErrorText(error).startsWith(gone), qPrintable(code));
    }
    // 2002 gets the "not accessible" heading but is not counted as a connection loss, so the set
    // of codes with that heading is wider than the loss set.
    for (const char *code : {"2002", "1045", "1064"})
        QVERIFY(!TDataSC::isConnectionLoss(QSqlError(QStringLiteral("d"), QStringLiteral("x"),
                                                     QSqlError::ConnectionError, QString::fromLatin1(code))));
}

QTEST_GUILESS_MAIN(StatementTest)
#include "tst_statement.moc"
