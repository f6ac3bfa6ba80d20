/*
 * Table-driven tests of four helpers: NameCase::my_ucfirst, RandomPassword::generatePassword,
 * SheetRange::RefToCell and OutputFiles::DirectoryCreate. Each _data slot fills named columns, and
 * its companion slot fetches them with QFETCH and compares the helper's result per row. The
 * password letter test draws many passwords and checks the spread of letters statistically. The
 * folder test points AppEnvironment at a temporary base directory, checks paths under it, and
 * clears the setting again when it ends.
 */
#include "core/AppEnvironment.h"
#include "core/OutputFiles.h"
#include "crypto/RandomPassword.h"
#include "export/SheetRange.h"
#include "text/NameCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <limits>

// The small helpers that names, passwords, report cells and output folders go through.
class HelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ucfirst_data();
    void ucfirst();
    void passwordLength_data();
    void passwordLength();
    void passwordLettersAreUniformAToY();
    void refToCell_data();
    void refToCell();
    void directoryCreate_data();
    void directoryCreate();
};

void HelpersTest::ucfirst_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Outer blanks go and the first letter is raised, as is the letter after the first hyphen.
    // Cyrillic letters elsewhere keep their case (СЕВЕР stays), while Latin ones are lowered, as
    // the NORTH and 1ST rows show.
    QTest::newRow("blanks around, Cyrillic keeps case") << QStringLiteral("  сЕВЕР-юг ") << QStringLiteral("СЕВЕР-Юг");
    QTest::newRow("Latin lowered") << QStringLiteral("NORTH") << QStringLiteral("North");
    QTest::newRow("only the first hyphen") << QStringLiteral("юго-запад-север") << QStringLiteral("Юго-Запад-север");
    QTest::newRow("hyphen at the end") << QStringLiteral("x-") << QStringLiteral("X-");
    QTest::newRow("hyphen first") << QStringLiteral("-abc") << QStringLiteral("-Abc");
    QTest::newRow("Latin after hyphen") << QStringLiteral("ПЕТРОВ-SMITH") << QStringLiteral("ПЕТРОВ-Smith");
    QTest::newRow("Cyrillic capitals kept") << QStringLiteral("ИВАНОВ") << QStringLiteral("ИВАНОВ");
    QTest::newRow("yo upper-cased") << QStringLiteral("ёлкин") << QStringLiteral("Ёлкин");
    QTest::newRow("accented Latin not lowered") << QStringLiteral("ÉCOLE") << QStringLiteral("École");
    QTest::newRow("inner blanks kept") << QStringLiteral("анна  мария") << QStringLiteral("Анна  мария");
    QTest::newRow("digit first") << QStringLiteral("1ST") << QStringLiteral("1st");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("all blank") << QStringLiteral("   ") << QString();
    // Tabs, control characters and no-break spaces are stripped like blanks. Input with nothing
    // else becomes empty.
    QTest::newRow("tabs and control characters")
        << QStringLiteral("\t\x01иван\r\n\x7f") << QStringLiteral("Иван");
    QTest::newRow("only control characters") << QStringLiteral("\x02\t\x1b") << QString();
    QTest::newRow("no-break space") << QStringLiteral("\u00A0петр\u00A0") << QStringLiteral("Петр");
}

void HelpersTest::ucfirst()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(NameCase::my_ucfirst(input), expected);
}

void HelpersTest::passwordLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("letters");

    // A length of n gives n + 1 letters. Any negative length, down to the most negative int, gives
    // an empty string.
    QTest::newRow("zero gives one letter") << 0 << 1;
    QTest::newRow("emergency registration") << 6 << 7;
    QTest::newRow("password reset") << 7 << 8;
    QTest::newRow("long") << 300 << 301;
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("most negative") << std::numeric_limits<int>::min() << 0;
}

void HelpersTest::passwordLength()
{
    QFETCH(int, length);
    QFETCH(int, letters);
    const QString password = RandomPassword::generatePassword(length);
    QCOMPARE(password.size(), letters);
    // Every letter must lie between A and Y.
    for (const QChar c : password)
        QVERIFY2(c >= QLatin1Char('A') && c <= QLatin1Char('Y'), qPrintable(password));
}

void HelpersTest::passwordLettersAreUniformAToY()
{
    QHash<QChar, int> counts;
    // 200 passwords of length 99 give 100 letters each, 20000 letters in all.
    const int draws = 200;
    const int perDraw = 100;
    QSet<QString> distinct;
    for (int i = 0; i < draws; ++i) {
        const QString password = RandomPassword::generatePassword(perDraw - 1);
        distinct.insert(password);
        for (const QChar c : password)
            ++counts[c];
    }
    // All 200 passwords must differ from one another.
    QCOMPARE(distinct.size(), draws);
    QVERIFY(!counts.contains(QLatin1Char('Z')));
    // All 25 letters from A to Y must appear.
    QCOMPARE(counts.size(), 25);
    // 800 expected per letter, standard deviation about 28: 200 off is no chance.
    const int expected = draws * perDraw / 25;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QVERIFY2(it.key() >= QLatin1Char('A') && it.key() <= QLatin1Char('Y'), qPrintable(QString(it.key())));
        QVERIFY2(qAbs(it.value() - expected) < 200,
                 qPrintable(QStringLiteral("%1 drawn %2 times").arg(it.key()).arg(it.value())));
    }
}

void HelpersTest::refToCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");

    // Columns are 1-based: 1 is A, 26 is Z, 27 is AA, and 53 = 2×26 + 1 is BA. 702 = 26 + 26×26 is
    // ZZ, the last one. Columns 0, 703 or negative give an empty string, while the row is appended
    // as given, even 0 or negative.
    QTest::newRow("first column") << 5 << 1 << QStringLiteral("A5");
    QTest::newRow("last single letter") << 5 << 26 << QStringLiteral("Z5");
    QTest::newRow("first two letters") << 5 << 27 << QStringLiteral("AA5");
    QTest::newRow("end of A block") << 5 << 52 << QStringLiteral("AZ5");
    QTest::newRow("start of B block") << 5 << 53 << QStringLiteral("BA5");
    QTest::newRow("end of B block") << 10 << 78 << QStringLiteral("BZ10");
    QTest::newRow("start of Z block") << 12 << 677 << QStringLiteral("ZA12");
    QTest::newRow("last supported") << 5 << 702 << QStringLiteral("ZZ5");
    QTest::newRow("row 1 column 26") << 1 << 26 << QStringLiteral("Z1");
    QTest::newRow("row 1 column 27") << 1 << 27 << QStringLiteral("AA1");
    QTest::newRow("row 0 printed") << 0 << 1 << QStringLiteral("A0");
    QTest::newRow("negative row printed") << -3 << 1 << QStringLiteral("A-3");
    QTest::newRow("big row") << 1048576 << 3 << QStringLiteral("C1048576");
    QTest::newRow("column 0") << 5 << 0 << QString();
    QTest::newRow("column 703") << 5 << 703 << QString();
    QTest::newRow("negative column") << 5 << -26 << QString();
    QTest::newRow("most negative column") << 5 << std::numeric_limits<int>::min() << QString();
}

void HelpersTest::refToCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QCOMPARE(SheetRange::RefToCell(row, column), cell);
}

void HelpersTest::directoryCreate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before"); // "", "dir" or "file" under that name
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("isDirAfter");

    // The result is true when a folder exists under the name after the call. It is false when a
    // file stands in the way or the parent folder is missing.
    QTest::newRow("new folder") << QStringLiteral("Списки") << QString() << true << true;
    QTest::newRow("name with a blank") << QStringLiteral("Экстренная регистрация") << QString() << true << true;
    QTest::newRow("folder exists") << QStringLiteral("Дипломы") << QStringLiteral("dir") << true << true;
    QTest::newRow("file in the way") << QStringLiteral("Журнал") << QStringLiteral("file") << false << false;
    QTest::newRow("parent missing") << QStringLiteral("Нет/Заявки") << QString() << false << false;
}

void HelpersTest::directoryCreate()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(bool, result);
    QFETCH(bool, isDirAfter);

    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The guard clears the base directory on every exit, including a failed QVERIFY, so later
    // tests never see the removed temporary folder.
    AppEnvironment::setBaseDir(base.path());
    const auto restore = qScopeGuard([] { AppEnvironment::setBaseDir(QString()); });

    const QString path = base.filePath(name);
    if (before == QLatin1String("dir")) {
        QVERIFY(QDir(base.path()).mkdir(name));
        // A file inside the folder lets the test see that the existing folder was kept, not
        // replaced.
        QFile marker(path + QStringLiteral("/keep.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    } else if (before == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("x") == 1);
    }

    QCOMPARE(OutputFiles::DirectoryCreate(name), result);
    QCOMPARE(QFileInfo(path).isDir(), isDirAfter);
    // A second call finds what the first left behind.
    QCOMPARE(OutputFiles::DirectoryCreate(name), result);
    if (before == QLatin1String("dir"))
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/keep.txt")));
    if (before == QLatin1String("file"))
        QVERIFY(QFileInfo(path).isFile());
    // A failed nested name must not leave its first part created under the base folder.
    if (name.contains(QLatin1Char('/')))
        QVERIFY(!QFileInfo::exists(base.filePath(name.section(QLatin1Char('/'), 0, 0))));
}

QTEST_GUILESS_MAIN(HelpersTest)
#include "tst_helpers.moc"
