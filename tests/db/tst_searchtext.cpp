#include "TestServer.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "participants/SearchText.h"

#include <QTest>

namespace {
const char *const database = "olimp_searchtext";

// Every search by a part of the surname, with how the typed text is bound: a part the
// statement surrounds with "%" itself, or the whole pattern.
struct Search
{
    const char *statement;
    bool patternBound; // SEARCHSTR: "%" + text + "%"; otherwise SEARCHSTRING, the text alone
    bool count;        // the statement counts the rows instead of listing them
    bool fullName = false; // the list shows "FIO", the surname first, instead of "surname"
};

const Search searches[] = {
    {"LogPassPart", false, false},       {"GETpin", false, false},           {"searchUser4", false, false},
    {"searchUser4SetEduu", false, false}, {"searchUser4mentors", false, false}, {"searchUserPart", false, false, true},
    {"GETDeleteUser", true, false},      {"GETblockPart", true, false},      {"GETchangeRole", true, false},
    {"GETcountDeleteUser", true, true},  {"countBlockPart", true, true},     {"GETcountChangeRole", true, true},
};
} // namespace

// The surname searches take the typed text literally: "%" and "_" are no wildcards and "!"
// (the statements' escape character) no escape, in every search statement, against the server.
class SearchTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void literal_data();
    void literal();

private:
    QStringList run(const Search &search, const QString &bound);

    std::unique_ptr<TDataSC> m_dataModule;
};

void SearchTextTest::initTestCase()
{
    TestServer::createDatabase(QString::fromLatin1(database));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QString::fromLatin1(database)));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->userID = 101;
    m_dataModule->schoolID = 12;
    QVERIFY(TestServer::exec(QString::fromLatin1(database),
                             QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,schoolID,areaID,isActive) VALUES "
                                            "(985001,4,'Сто%процентов','А','Б',12,4,1),(985002,4,'Под_черк','А','Б',12,4,1),"
                                            "(985003,4,'Вос!клицательный','А','Б',12,4,1),(985004,4,'Обратный\\\\слэш','А','Б',12,4,1),"
                                            "(985005,4,'Процентов','А','Б',12,4,1),(985006,4,'Подачерк','А','Б',12,4,0)")));
    QVERIFY(TestServer::exec(QString::fromLatin1(database),
                             QStringLiteral("INSERT INTO tav_users4add (usersID,classStudy,gender,ovz) VALUES "
                                            "(985001,9,1,0),(985002,9,1,0),(985003,9,1,0),(985004,9,1,0),(985005,9,1,0),"
                                            "(985006,9,1,0)")));
}

QStringList SearchTextTest::run(const Search &search, const QString &bound)
{
    Statement statement(*m_dataModule, QString::fromLatin1(search.statement));
    statement.bind(QStringLiteral("SCHOOLID"), 12);
    statement.bind(search.patternBound ? QStringLiteral("SEARCHSTR") : QStringLiteral("SEARCHSTRING"), bound);
    statement.open();
    QStringList rows;
    if (search.count) {
        rows << statement.query().value(0).toString();
    } else {
        for (; !statement.eof(); statement.next()) {
            rows << (search.fullName ? statement.textValue(QStringLiteral("FIO")).section(QLatin1Char(' '), 0, 0)
                                     : statement.textValue(QStringLiteral("surname")));
        }
    }
    statement.close();
    return rows;
}

void SearchTextTest::literal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("percent") << "%";
    QTest::newRow("percent inside") << "о%п";
    QTest::newRow("two percents") << "%%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("underscore inside") << "д_ч";
    QTest::newRow("exclamation") << "!";
    QTest::newRow("exclamation and percent") << "!%";
    QTest::newRow("backslash") << "\\";
    QTest::newRow("quote") << "'";
    QTest::newRow("plain letters, other case") << "ПРОЦ";
}

void SearchTextTest::literal()
{
    QFETCH(QString, typed);
    for (const Search &search : searches) {
        if (search.count)
            continue;
        const QString bound = search.patternBound ? SearchText::containing(typed) : SearchText::likeEscaped(typed);
        // Everything the statement can list, by a pattern that matches any surname.
        const QStringList all = run(search, QStringLiteral("%"));
        QStringList found = run(search, bound);
        QStringList expected;
        for (const QString &surname : all) {
            if (surname.contains(typed, Qt::CaseInsensitive))
                expected << surname;
        }
        found.sort();
        expected.sort();
        QVERIFY2(found == expected, qPrintable(QString::fromLatin1(search.statement) + QStringLiteral(": ")
                                               + found.join(QLatin1Char(',')) + QStringLiteral(" / ")
                                               + expected.join(QLatin1Char(','))));
    }
    // The demo school's users hold no "%": one "%" must not list them all.
    if (typed == QLatin1String("%"))
        QCOMPARE(run(searches[0], SearchText::likeEscaped(typed)), QStringList{QStringLiteral("Сто%процентов")});
    // The counts agree with their lists.
    const auto countOf = [&](const char *count, const char *list) {
        const Search *c = nullptr, *l = nullptr;
        for (const Search &search : searches) {
            if (qstrcmp(search.statement, count) == 0)
                c = &search;
            if (qstrcmp(search.statement, list) == 0)
                l = &search;
        }
        QCOMPARE(run(*c, SearchText::containing(typed)).value(0).toInt(), int(run(*l, SearchText::containing(typed)).size()));
    };
    countOf("GETcountDeleteUser", "GETDeleteUser");
    countOf("countBlockPart", "GETblockPart");
    countOf("GETcountChangeRole", "GETchangeRole");
}

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"
