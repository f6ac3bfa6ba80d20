/*
 * Checks the workbook export end to end. SheetRange parses and prints cell references and column
 * names. A Workbook is given looks, merges, texts and numbers, saved as an .xlsx file in a
 * temporary folder, and read back with XlsxReader, or with SheetCellKinds where the raw cell type
 * matters. Each _data method feeds the slot with the same stem through QTest columns. Failed saves
 * are provoked on disk and must give a Russian message naming the path, leaving neither the file
 * nor its temporary part behind.
 */
#include "export/SheetRange.h"
#include "export/Workbook.h"
#include "export/WriteErrors.h"
#include "export/XlsxReader.h"

#include "../support/SheetCellKinds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// The workbook model and its .xlsx file, read back with our own reader.
class WorkbookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseRange_data();
    void parseRange();
    void columnNames_data();
    void columnNames();
    void bgrIsSwappedToRgb();
    void everyLookSurvivesTheFile();
    void mergedTitleKeepsTextAndEachCellItsLook();
    void textsStayTextAndLineBreaksAreLineFeeds();
    void numbersAreNumberCells();
    void readNumber_data();
    void readNumber();
    void cyrillicFileAndSheetNames();
    void emptyWorkbookSaves();
    void failedSaveLeavesNothingUnderTheName_data();
    void failedSaveLeavesNothingUnderTheName();
    void saveReplacesAnOlderFile();
    void writeErrorsSayWhy();

private:
    // Holds the output files of the save-and-read cases, each under its own name. The failure
    // cases make their own folder so they can count what is left.
    QTemporaryDir m_dir;
};

void WorkbookTest::parseRange_data()
{
    // An invalid reference must print as an empty string, because the empty expected value also
    // stands for invalid.
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected"); // toString(), empty = invalid

    QTest::newRow("title row") << "A1:G1" << "A1:G1";
    QTest::newRow("one cell") << "A5" << "A5";
    QTest::newRow("lower case and blanks") << " a1 : g4 " << "A1:G4";
    // Corners in either order are normalised so the top-left comes first: G4:A1 becomes A1:G4.
    QTest::newRow("corners reversed") << "G4:A1" << "A1:G4";
    QTest::newRow("absolute") << "$B$2:$C$3" << "B2:C3";
    QTest::newRow("two letters") << "AA10:AB12" << "AA10:AB12";
    QTest::newRow("row 0") << "A0:B2" << "";
    QTest::newRow("no row") << "A:B" << "";
    QTest::newRow("three parts") << "A1:B2:C3" << "";
    // XFD is column 16384, the last one (see columnNames), so XFE is one past it.
    QTest::newRow("past the last column") << "XFE1" << "";
    QTest::newRow("past the last row") << "A1048577" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Cyrillic letter") << "А1" << ""; // Cyrillic "А"
}

void WorkbookTest::parseRange()
{
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    const SheetRange range = SheetRange::parse(reference);
    // Validity and printed form are checked together, so an invalid range must both say so and
    // print as empty.
    QCOMPARE(range.isValid(), !expected.isEmpty());
    QCOMPARE(range.toString(), expected);
}

void WorkbookTest::columnNames_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << 1 << "A";
    QTest::newRow("seventh") << 7 << "G";
    QTest::newRow("Z") << 26 << "Z";
    QTest::newRow("after Z") << 27 << "AA";
    // 53 = 2·26 + 1: after AZ, which is 52, the first letter moves on to B and the second wraps
    // back to A.
    QTest::newRow("AZ to BA") << 53 << "BA";
    // XFD traced: X=24, F=6, D=4, so 24·676 + 6·26 + 4 = 16224 + 156 + 4 = 16384.
    QTest::newRow("last") << 16384 << "XFD";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("beyond") << 16385 << "";
}

void WorkbookTest::columnNames()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(SheetRange::columnName(column), name);
    // The reverse conversion is checked only where a name exists, since 0 and 16385 have none.
    if (!name.isEmpty())
        QCOMPARE(SheetRange::columnNumber(name), column);
}

void WorkbookTest::bgrIsSwappedToRgb()
{
    // Colours arrive as blue-green-red integers and come out red-green-blue, with the outer bytes
    // swapped: 0x123456 gives 0x563412. 12829635 is 0xC3C3C3, a grey that reads the same either
    // way.
    QCOMPARE(SheetColors::bgrToRgb(12829635), 0xC3C3C3u);
    QCOMPARE(SheetColors::bgrToRgb(0x0000FF), 0xFF0000u); // blue-green-red red
    QCOMPARE(SheetColors::bgrToRgb(0x123456), 0x563412u);
    // Palette index 3 is pure red, the font colour everyLookSurvivesTheFile expects from
    // setFontColorIndex(…, 3).
    QCOMPARE(SheetColors::paletteRgb(3), 0xFF0000u);
}

void WorkbookTest::everyLookSurvivesTheFile()
{
    // Each look goes on its own cell, so a failing check points at the setter that wrote it.
    Workbook book;
    book.setCell(1, 1, QStringLiteral("жирный"));
    book.setBold(SheetRange::parse("A1"));
    book.setCell(2, 2, QStringLiteral("красный 8"));
    book.setFontSize(SheetRange::parse("B2"), 8);
    book.setFontColorIndex(SheetRange::parse("B2"), 3);
    book.setCell(3, 3, QStringLiteral("вверх"));
    book.setOrientation(SheetRange::parse("C3"), 90);
    book.setHorizontalAlignment(SheetRange::parse("A4"), HAlign::Left);
    book.setHorizontalAlignment(SheetRange::parse("B4"), HAlign::Right);
    book.setHorizontalAlignment(SheetRange::parse("C4"), HAlign::Centre);
    book.setVerticalAlignment(SheetRange::parse("A4"), VAlign::Top);
    book.setVerticalAlignment(SheetRange::parse("B4"), VAlign::Centre);
    book.setWrap(SheetRange::parse("C4"));
    // 12829635 is the grey C3C3C3. 0x0000FF in blue-green-red order is red and reads back as
    // FF0000.
    book.setFillBgr(SheetRange::parse("A5:B5"), 12829635);
    book.setFillBgr(SheetRange::parse("C5"), 0x0000FF);
    book.setThinBorders(SheetRange::parse("B6:C7"));
    book.setColumnWidth(1, 6);
    book.setColumnWidth(2, 40);
    book.setColumnWidth(7, 8.43);
    book.setRowHeight(2, 40);
    book.select(SheetRange::parse("A5"));

    const QString path = m_dir.filePath(QStringLiteral("looks.xlsx"));
    QString error;
    // save reports its reason through the optional error string, which is printed if the check
    // fails.
    QVERIFY2(book.save(path, &error), qPrintable(error));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));

    QCOMPARE(reader.cell(1, 1), QStringLiteral("жирный"));
    QVERIFY(reader.cellStyle(1, 1).bold);
    // Bold on A1 must not spread, so B2 stays plain.
    QVERIFY(!reader.cellStyle(2, 2).bold);
    QCOMPARE(reader.cellStyle(2, 2).fontSize, 8.0);
    QCOMPARE(reader.cellStyle(2, 2).fontColorRgb, QStringLiteral("FF0000"));
    QCOMPARE(reader.cellStyle(3, 3).rotation, 90);
    QCOMPARE(reader.cellStyle(4, 1).horizontal, QStringLiteral("left"));
    QCOMPARE(reader.cellStyle(4, 2).horizontal, QStringLiteral("right"));
    // The file spells the value center, whatever the enum is called.
    QCOMPARE(reader.cellStyle(4, 3).horizontal, QStringLiteral("center"));
    QCOMPARE(reader.cellStyle(4, 1).vertical, QStringLiteral("top"));
    QCOMPARE(reader.cellStyle(4, 2).vertical, QStringLiteral("center"));
    QVERIFY(reader.cellStyle(4, 3).wrap);
    QVERIFY(!reader.cellStyle(4, 1).wrap);
    QCOMPARE(reader.cellStyle(5, 1).fillRgb, QStringLiteral("C3C3C3"));
    QCOMPARE(reader.cellStyle(5, 2).fillRgb, QStringLiteral("C3C3C3"));
    QCOMPARE(reader.cellStyle(5, 3).fillRgb, QStringLiteral("FF0000"));
    // D5 was never filled, so it has no fill colour at all.
    QVERIFY(reader.cellStyle(5, 4).fillRgb.isEmpty());
    for (int row = 6; row <= 7; ++row)
        for (int column = 2; column <= 3; ++column)
            QVERIFY2(reader.cellStyle(row, column).thinBorders, qPrintable(SheetRange::cell(row, column).toString()));
    QVERIFY(!reader.cellStyle(6, 1).thinBorders);
    // B8 lies just below the bordered block B6:C7, and A6 lies just left of it, so only cells
    // inside the block carry borders.
    QVERIFY(!reader.cellStyle(8, 2).thinBorders);
    QCOMPARE(reader.columnWidth(1), 6.0);
    QCOMPARE(reader.columnWidth(2), 40.0);
    // 8.43 is compared with a tolerance rather than exactly.
    QVERIFY(qAbs(reader.columnWidth(7) - 8.43) < 0.01);
    // A column whose width was never set reads back as 0; the same holds for row heights below.
    QCOMPARE(reader.columnWidth(3), 0.0);
    QCOMPARE(reader.rowHeight(2), 40.0);
    QCOMPARE(reader.rowHeight(3), 0.0);
    QCOMPARE(reader.selectedCell(), QStringLiteral("A5"));
}

void WorkbookTest::mergedTitleKeepsTextAndEachCellItsLook()
{
    Workbook book;
    // The merge comes before the text, so setting A1 inside an existing merge must still keep its
    // text.
    book.merge(SheetRange::parse("A1:G1"));
    book.setCell(1, 1, QStringLiteral("Министерство образования Зарьянской области"));
    book.setBold(SheetRange::parse("A1:G1"));
    // Borders cover one row more than the merge, so row 2 gets borders but no bold.
    book.setThinBorders(SheetRange::parse("A1:G2"));

    const QString path = m_dir.filePath(QStringLiteral("merge.xlsx"));
    QVERIFY(book.save(path));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.merges(), QList<SheetRange>{SheetRange::parse("A1:G1")});
    QCOMPARE(reader.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    // Only the top-left cell of a merge holds the text; B1 stays empty.
    QVERIFY(reader.cell(1, 2).isEmpty());
    // The border of a merged band is drawn by every cell under it.
    for (int column = 1; column <= 7; ++column) {
        QVERIFY(reader.cellStyle(1, column).thinBorders);
        QVERIFY(reader.cellStyle(1, column).bold);
        QVERIFY(reader.cellStyle(2, column).thinBorders);
        QVERIFY(!reader.cellStyle(2, column).bold);
    }
}

void WorkbookTest::textsStayTextAndLineBreaksAreLineFeeds()
{
    Workbook book;
    // Text and what the file must hold; a carriage return shows as a stray character in a cell.
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("007"), QStringLiteral("007")},
        {QStringLiteral("1.50"), QStringLiteral("1.50")},
        {QStringLiteral("05.10.2026"), QStringLiteral("05.10.2026")},
        {QStringLiteral("Образовательный центр \"Кевран\"\n\rОО: <школа> & \"сад\""),
         QStringLiteral("Образовательный центр \"Кевран\"\nОО: <школа> & \"сад\"")},
        {QStringLiteral("первая\r\nвторая\rтретья"), QStringLiteral("первая\nвторая\nтретья")},
        {QStringLiteral("  пробелы  "), QStringLiteral("  пробелы  ")},
        {QStringLiteral("_x0041_ буквально"), QStringLiteral("_x0041_ буквально")},
        {QStringLiteral("=1+1"), QStringLiteral("=1+1")},
    };
    // Pair i goes to row i + 1 of column A, which is where its expected text is read back.
    for (int i = 0; i < texts.size(); ++i)
        book.setCell(i + 1, 1, texts.at(i).first);
    // A merged title keeps line feeds only too.
    book.setCell(20, 1, QStringLiteral("Кевран\n\rМуниципальное образование"));
    // The constructor takes row, column, row, column, so this is A20:C20.
    book.merge(SheetRange(20, 1, 20, 3));
    const QString path = m_dir.filePath(QStringLiteral("texts.xlsx"));
    QVERIFY(book.save(path));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(reader.cell(i + 1, 1), texts.at(i).second);
        // \r\n, a lone \r and \n\r each become one \n, so no carriage return may remain in any
        // cell.
        QVERIFY(!reader.cell(i + 1, 1).contains(QLatin1Char('\r')));
    }
    QCOMPARE(reader.cell(20, 1), QStringLiteral("Кевран\nМуниципальное образование"));
    // SheetCellKinds reads the raw cell type from the file. Every text, including ones that look
    // like numbers, dates or formulas, must be stored with kind s.
    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(path);
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(kinds.value(QStringLiteral("A%1").arg(i + 1)).kind, QStringLiteral("s"));
}

void WorkbookTest::numbersAreNumberCells()
{
    Workbook book;
    // setNumber always makes a number cell. setNumberOrText makes one only when readNumber accepts
    // the text, so 74,99 and 11 become numbers while 9А and 007 stay text.
    book.setNumber(1, 1, 12.5);
    book.setNumberOrText(1, 2, QStringLiteral("74,99"));
    book.setNumberOrText(1, 3, QStringLiteral("11"));
    book.setNumberOrText(1, 4, QStringLiteral("9А"));
    book.setNumberOrText(1, 5, QStringLiteral("007"));
    // An empty text creates no cell, so F1 is absent from the file.
    book.setNumberOrText(1, 6, QString());
    book.setNumber(2, 1, 3);
    // A2 gets a number format and must still be stored as a number.
    book.setNumberFormat(SheetRange(2, 1, 2, 1), QStringLiteral("0\".\""));
    // C1 is overwritten with text and then with 11 again. The last call decides its kind, so C1
    // ends up a number.
    book.setCell(1, 3, QStringLiteral("текст поверх числа"));
    book.setNumberOrText(1, 3, QStringLiteral("11"));
    QVERIFY(book.isNumber(1, 1));
    // cell() gives a number cell's text form, written with a point: 12.5.
    QCOMPARE(book.cell(1, 1), QStringLiteral("12.5"));
    QCOMPARE(book.number(1, 2), 74.99);
    QVERIFY(!book.isNumber(1, 4));
    const QString path = m_dir.filePath(QStringLiteral("numbers.xlsx"));
    QString error;
    QVERIFY2(book.save(path, &error), qPrintable(error));

    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(path);
    QCOMPARE(kinds.value(QStringLiteral("A1")).kind, QStringLiteral("n"));
    QCOMPARE(kinds.value(QStringLiteral("A1")).value.toDouble(), 12.5);
    QCOMPARE(kinds.value(QStringLiteral("B1")).kind, QStringLiteral("n"));
    QCOMPARE(kinds.value(QStringLiteral("B1")).value.toDouble(), 74.99);
    QCOMPARE(kinds.value(QStringLiteral("C1")).kind, QStringLiteral("n"));
    QCOMPARE(kinds.value(QStringLiteral("D1")).kind, QStringLiteral("s"));
    QCOMPARE(kinds.value(QStringLiteral("E1")).kind, QStringLiteral("s"));
    QVERIFY(!kinds.contains(QStringLiteral("F1")));
    QCOMPARE(kinds.value(QStringLiteral("A2")).kind, QStringLiteral("n"));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(1, 4), QStringLiteral("9А"));
    QCOMPARE(reader.cell(1, 5), QStringLiteral("007"));
}

void WorkbookTest::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << "11" << true << 11.0;
    QTest::newRow("point") << "12.5" << true << 12.5;
    QTest::newRow("comma") << "74,99" << true << 74.99;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("zero with decimals") << "0,5" << true << 0.5;
    QTest::newRow("blanks around") << " 7 " << true << 7.0;
    // A leading zero marks a code, so 007 stays text and keeps its zeros.
    QTest::newRow("leading zero is a code") << "007" << false << 0.0;
    QTest::newRow("class with a letter") << "9А" << false << 0.0;
    // One separator followed by digits is accepted. A date, 1,2.3 and 1. all stay text.
    QTest::newRow("date") << "05.10.2026" << false << 0.0;
    QTest::newRow("two separators") << "1,2.3" << false << 0.0;
    QTest::newRow("trailing separator") << "1." << false << 0.0;
    // Exponent and inf forms are refused, as is a sixteen-digit run.
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("long identifier") << "1234567890123456" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
}

void WorkbookTest::readNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // Returns no value for text and the parsed double for a number.
    const std::optional<double> read = Workbook::readNumber(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

void WorkbookTest::cyrillicFileAndSheetNames()
{
    Workbook book;
    book.setSheetName(QStringLiteral("Участники"));
    book.setCell(1, 1, QStringLiteral("Да"));
    // The subfolder is made first, because save does not make missing folders, as the folder
    // missing case below shows.
    QDir(m_dir.path()).mkpath(QStringLiteral("Списки"));
    // Cyrillic folder and file names with spaces, parentheses and dots must survive all the way to
    // the file.
    const QString path = m_dir.filePath(QStringLiteral("Списки/(0) Сопровождающие 05.10.2026.xlsx"));
    QString error;
    QVERIFY2(book.save(path, &error), qPrintable(error));
    QVERIFY(QFile::exists(path));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Участники"));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("Да"));
}

void WorkbookTest::emptyWorkbookSaves()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.xlsx"));
    // A default workbook has no cells, yet its sheet still gets the default name Лист1.
    QVERIFY(Workbook().save(path));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Лист1"));
    QCOMPARE(reader.rowCount(), 0);
}

void WorkbookTest::failedSaveLeavesNothingUnderTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory"); // made before saving; relative to the case folder
    QTest::addColumn<QString>("reason");    // the real cause, said after the path

    // An empty reason matches any message, so the case with a folder at the final name checks only
    // the path and the leftovers.
    QTest::newRow("folder missing") << "нет/книга.xlsx" << "" << "папки нет";
    QTest::newRow("a folder at the final name") << "книга.xlsx" << "книга.xlsx" << "";
    // .книга.xlsx.part is the temporary name that the disk full case also replaces. A folder there
    // stops the write with the reason that a folder stands in the file's place.
    QTest::newRow("a folder at the temporary name") << "книга.xlsx" << ".книга.xlsx.part" << "на месте файла находится папка";
    // The temporary file is a link to a device that is always full: the disk is full.
    QTest::newRow("disk full") << "книга.xlsx" << "" << "на диске нет свободного места";
}

void WorkbookTest::failedSaveLeavesNothingUnderTheName()
{
    QFETCH(QString, name);
    QFETCH(QString, directory);
    QFETCH(QString, reason);
    // Each case gets its own folder, so the final listing sees only what the case and the failed
    // save left.
    QTemporaryDir dir;
    if (!directory.isEmpty())
        QVERIFY(QDir(dir.path()).mkpath(directory));
    // /dev/full fails every write with a full-disk error. The link puts it at the temporary name,
    // so writing the book hits that error.
    if (QByteArray(QTest::currentDataTag()) == "disk full") {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral(".книга.xlsx.part"))));
    }
    Workbook book;
    book.setCell(1, 1, QStringLiteral("x"));
    const QString path = dir.filePath(name);
    QString error;
    QVERIFY(!book.save(path, &error));
    // Russian, with the path, and none of the library's English ("Zip generic error ...").
    QVERIFY2(error.contains(path), qPrintable(error));
    static const QRegularExpression latinWord(QStringLiteral("\\b[A-Za-z]{3,}\\b"));
    // The path may hold Latin letters of the temporary folder, so it is removed first. Any Latin
    // word of three or more letters left over counts as untranslated library text.
    QVERIFY2(!QString(error).remove(path).contains(latinWord), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // No regular file may exist under the final name. The folder made by the second case may.
    QVERIFY(!QFileInfo(path).isFile());
    // Nothing is left behind but what the case made.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, directory.isEmpty() ? QStringList() : QStringList{directory});
}

void WorkbookTest::saveReplacesAnOlderFile()
{
    const QString path = m_dir.filePath(QStringLiteral("again.xlsx"));
    Workbook first;
    first.setCell(1, 1, QStringLiteral("первый"));
    QVERIFY(first.save(path));
    Workbook second;
    second.setCell(1, 1, QStringLiteral("второй"));
    // The second save must replace the first file rather than fail because the file exists.
    QVERIFY(second.save(path));
    XlsxReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("второй"));
    // No temporary .part file may remain in the shared folder after both saves.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".*part")}, QDir::Hidden | QDir::Files), QStringList());
}

void WorkbookTest::writeErrorsSayWhy()
{
    // The wording every window uses for a failed write names the real cause where the system
    // tells it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("файл"));
    // A plain file named файл is made, so a folder of that name cannot be created there.
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY2(WriteErrors::folderNotMade(file).endsWith(QStringLiteral(": на её месте находится файл с тем же именем")),
             qPrintable(WriteErrors::folderNotMade(file)));
    const QString missing = dir.filePath(QStringLiteral("нет/папки"));
    // When the parent is missing, the message names the first missing folder, in native
    // separators.
    QVERIFY2(WriteErrors::folderNotMade(missing).contains(QStringLiteral("папки \"%1\" нет")
                                                              .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("нет"))))),
             qPrintable(WriteErrors::folderNotMade(missing)));
    // In a missing folder, the missing-folder cause wins: the message ends with нет, not with the
    // reason passed in.
    QVERIFY2(WriteErrors::fileNotWritten(dir.filePath(QStringLiteral("нет/книга.xlsx")), QStringLiteral("ошибка записи"))
                 .endsWith(QStringLiteral("нет")),
             qPrintable(WriteErrors::fileNotWritten(dir.filePath(QStringLiteral("нет/книга.xlsx")))));
    // A folder that can be written to: the file's own reason stands.
    QCOMPARE(WriteErrors::fileNotWritten(dir.filePath(QStringLiteral("книга.xlsx")), QStringLiteral("файл занят")),
             QStringLiteral("Не удалось записать файл \"%1\": файл занят")
                 .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("книга.xlsx")))));
    // systemReason maps errno values to a Russian cause. 0 gives an empty string, so callers add
    // nothing.
    QCOMPARE(WriteErrors::systemReason(ENOSPC), QStringLiteral("на диске нет свободного места"));
    QCOMPARE(WriteErrors::systemReason(EACCES), QStringLiteral("нет прав на запись в папку"));
    QCOMPARE(WriteErrors::systemReason(EROFS), QStringLiteral("диск доступен только для чтения"));
    QVERIFY(WriteErrors::systemReason(0).isEmpty());
}

// Runs without a GUI application object; the cases need only files and strings.
QTEST_GUILESS_MAIN(WorkbookTest)
#include "tst_workbook.moc"
