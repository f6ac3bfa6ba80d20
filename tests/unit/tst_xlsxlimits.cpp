/*
 * Checks that XlsxReader refuses workbooks built to exhaust it, with a Russian message naming the
 * limit, and that a refused reader holds no rows or cell text. Hostile files come either from
 * HostileWorkbooks generators or from HostileWorkbooks::write given raw sheet markup. The _data
 * rows pick the generator by kind and choose whether setImportScope(2) is on. Files are made once
 * per name in the shared folder and reused by later rows. Other cases cover what the import scope
 * reads, markup close to the limits, overlapping column ranges, and broken markup explained
 * without the parser's English.
 */
#include "HostileWorkbooks.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Workbooks made to exhaust the reader are refused with a Russian message, and an import reads
// only the two columns of its list, down to the first empty name.
class XlsxLimitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hostileWorkbooksRefused_data();
    void hostileWorkbooksRefused();
    void importReadsOnlyItsList();
    void importStopsAtMissingRow();
    void textLongerThanACellRefused();
    void listWithinLimitsIsRead();
    void hostileMarkupRefused_data();
    void hostileMarkupRefused();
    void markupAroundTextStillRead();
    void columnRangesLastOneWins();
    void brokenMarkupExplainedInRussian_data();
    void brokenMarkupExplainedInRussian();

private:
    // Keeps generated files for the whole run, so rows of the same kind reuse the file made by the
    // first of them.
    QTemporaryDir m_dir;
};

void XlsxLimitsTest::initTestCase()
{
    // Every case writes into m_dir, so a folder that could not be made would fail them all.
    QVERIFY(m_dir.isValid());
}

void XlsxLimitsTest::hostileWorkbooksRefused_data()
{
    QTest::addColumn<QString>("kind");
    // true turns on setImportScope(2), which reads only the list columns A and B.
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("message");
    QTest::newRow("tiny cells, whole sheet") << "tiny" << false << "такой файл программа не читает";
    QTest::newRow("tiny cells, import") << "tiny" << true << "такой файл программа не читает";
    QTest::newRow("many shared strings") << "strings" << false << "строк текста";
    QTest::newRow("many shared strings, import") << "strings" << true << "строк текста";
    // 600,000 rows are refused in both scopes with the size message. 150,000 rows are tried only
    // in import scope, where the message says the list is too long.
    QTest::newRow("600,000 rows: the sheet is too large") << "rows600" << false << "больше 48 МБ";
    QTest::newRow("600,000 rows, import") << "rows600" << true << "больше 48 МБ";
    QTest::newRow("150,000 rows, import: too many for a list") << "rows150" << true << "В списке больше";
}

void XlsxLimitsTest::hostileWorkbooksRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, import);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(kind + QStringLiteral(".xlsx"));
    // A file is generated only if an earlier row has not made it already.
    if (!QFile::exists(path)) {
        if (kind == QLatin1String("tiny"))
            QVERIFY(HostileWorkbooks::tinyCells(path, 64));
        else if (kind == QLatin1String("strings"))
            QVERIFY(HostileWorkbooks::manyStrings(path, 400 * 1000));
        else
            QVERIFY(HostileWorkbooks::longList(path, kind.mid(4).toInt() * 1000));
    }
    XlsxReader reader;
    if (import)
        reader.setImportScope(2);
    QVERIFY(!reader.open(path));
    QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
    // The message must also carry the file name, not just the cause.
    QVERIFY2(reader.errorString().contains(QFileInfo(path).fileName()), qPrintable(reader.errorString()));
    QCOMPARE(reader.rowCount(), 0);
    QVERIFY(reader.cell(1, 1).isEmpty());
}

void XlsxLimitsTest::importReadsOnlyItsList()
{
    Workbook book;
    book.setCell(1, 1, QStringLiteral("ФИО"));
    book.setCell(1, 2, QStringLiteral("Балл"));
    book.setCell(1, 3, QStringLiteral("Класс"));
    // Rows 2 to 6 hold five pupils. Row 7 has a score but no name, which ends the list, and row 8
    // lies past that end.
    for (int row = 2; row <= 6; ++row) {
        book.setCell(row, 1, QStringLiteral("Ученик %1").arg(row));
        book.setCell(row, 2, QString::number(row * 10));
        book.setCell(row, 3, QStringLiteral("9А"));
    }
    book.setCell(7, 2, QStringLiteral("без имени")); // the list ends here: its name is empty
    book.setCell(8, 1, QStringLiteral("После пустой строки"));
    book.setBold(SheetRange::parse("A1:C1"));
    const QString path = m_dir.filePath(QStringLiteral("list.xlsx"));
    QVERIFY(book.save(path));

    XlsxReader reader;
    // Scope 2 keeps columns A and B, skips looks and stops at the first row with an empty name.
    reader.setImportScope(2);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("ФИО"));
    QCOMPARE(reader.cell(6, 1), QStringLiteral("Ученик 6"));
    QCOMPARE(reader.cell(6, 2), QStringLiteral("60"));
    QVERIFY(reader.cell(2, 3).isEmpty());            // a column the import does not use
    QVERIFY(reader.cell(8, 1).isEmpty());            // past the first empty name
    QVERIFY(!reader.cellStyle(1, 1).bold);           // no looks
    // The column count follows the scope, 2, though the sheet has three.
    QCOMPARE(reader.columnCount(), 2);

    XlsxReader whole; // the whole sheet still reads as before
    QVERIFY(whole.open(path));
    QCOMPARE(whole.cell(8, 1), QStringLiteral("После пустой строки"));
    QCOMPARE(whole.cell(2, 3), QStringLiteral("9А"));
    QVERIFY(whole.cellStyle(1, 1).bold);
}

void XlsxLimitsTest::importStopsAtMissingRow()
{
    // Row 4 is left out of the file altogether: its name is as empty as a blank one.
    const QString path = m_dir.filePath(QStringLiteral("gap.xlsx"));
    // The lambda maps i = 0, 1, 2 to rows 2, 3 and 5, so row 4 is missing.
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::sheetOf(3, [](qint64 i) {
        const QByteArray r = QByteArray::number(i == 2 ? 5 : i + 2);
        return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Имя " + r + "</t></is></c></row>";
    })));
    XlsxReader reader;
    reader.setImportScope(2);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(3, 1), QStringLiteral("Имя 3"));
    // Row 5 comes after the gap at row 4, so the import ends before it.
    QVERIFY(reader.cell(5, 1).isEmpty());
}

void XlsxLimitsTest::textLongerThanACellRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::sheetOf(1, [](qint64) {
        // 40,000 characters exceed the 32,767 a cell may hold, the length
        // markupAroundTextStillRead shows is still accepted.
        return "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>" + QByteArray(40000, 'x') + "</t></is></c></row>";
    })));
    XlsxReader reader;
    QVERIFY(!reader.open(path));
    QVERIFY2(reader.errorString().contains(QStringLiteral("длиннее")), qPrintable(reader.errorString()));
}

void XlsxLimitsTest::listWithinLimitsIsRead()
{
    // A list of 20,000 pupils, ten times a large olympiad's, is read whole and quickly.
    const QString path = m_dir.filePath(QStringLiteral("big-list.xlsx"));
    QVERIFY(HostileWorkbooks::longList(path, 20000));
    XlsxReader reader;
    reader.setImportScope(2);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    // 20,000 pupils plus the header row make 20,001 rows.
    QCOMPARE(reader.rowCount(), 20001);
    QCOMPARE(reader.cell(20001, 1), QStringLiteral("Участник 20001"));
    QCOMPARE(reader.cell(20001, 2), QStringLiteral("0"));
}

void XlsxLimitsTest::hostileMarkupRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("message");
    const QString declaration = QStringLiteral("объявление типа документа (DTD)");
    QTest::newRow("an entity repeated in every shared string") << "entity" << false << declaration;
    QTest::newRow("an entity repeated in every shared string, import") << "entity" << true << declaration;
    // Each message names its limit: 64 levels of nesting, 256 attributes, 128 namespaces in force,
    // 1 MB for one attribute value.
    QTest::newRow("5 million elements never closed") << "deep" << false << "вложены глубже 64 уровней";
    QTest::newRow("5 million elements never closed, import") << "deep" << true << "вложены глубже 64 уровней";
    QTest::newRow("100,000 attributes on one element") << "attributes" << false << "больше 256 атрибутов";
    QTest::newRow("100,000 attributes on one element, import") << "attributes" << true << "больше 256 атрибутов";
    QTest::newRow("200,000 column ranges over the whole sheet") << "columns" << false << "описаний столбцов";
    // The long attribute value is tried only in import scope.
    QTest::newRow("a 4 MB attribute value") << "attribute-value" << true << "длиннее 1 МБ";
    QTest::newRow("15,000 namespaces in force over each element") << "namespaces" << false << "больше 128 пространств имён";
    QTest::newRow("47 MB of elements of no use") << "ignored" << false << "элементов и текстов";
}

void XlsxLimitsTest::hostileMarkupRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, import);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(kind + QStringLiteral(".xlsx"));
    if (!QFile::exists(path)) {
        if (kind == QLatin1String("entity"))
            QVERIFY(HostileWorkbooks::entityExpansion(path));
        else if (kind == QLatin1String("deep"))
            QVERIFY(HostileWorkbooks::deepNesting(path, 5 * 1000 * 1000));
        else if (kind == QLatin1String("attributes"))
            QVERIFY(HostileWorkbooks::manyAttributes(path, 100 * 1000));
        else if (kind == QLatin1String("columns"))
            QVERIFY(HostileWorkbooks::manyColumnRanges(path, 200 * 1000));
        else if (kind == QLatin1String("ignored"))
            QVERIFY(HostileWorkbooks::ignoredElements(path, 47));
        else if (kind == QLatin1String("namespaces"))
            QVERIFY(HostileWorkbooks::manyNamespaces(path, 250, 60, 8));
        else
            QVERIFY(HostileWorkbooks::longAttribute(path, 4));
    }
    XlsxReader reader;
    if (import)
        reader.setImportScope(2);
    QVERIFY(!reader.open(path));
    QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
    QCOMPARE(reader.rowCount(), 0);
    QVERIFY(reader.cell(1, 1).isEmpty());
}

void XlsxLimitsTest::markupAroundTextStillRead()
{
    // Comments, sections and instructions whose text holds quotes, '=' and '>' do not confuse
    // the look at the markup; neither do a row with many (but not too many) attributes, a
    // cell 60 levels deep in ignored elements, nor a text at the longest a cell may hold.
    const QString path = m_dir.filePath(QStringLiteral("markup.xlsx"));
    QByteArray attributes;
    // 200 attributes stay under the limit of 256. Each value holds a quote and a '>', which must
    // not end the tag.
    for (int i = 0; i < 200; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"x'>\"";
    // 58 nested extLst levels stay under the 64-level limit.
    const QByteArray ignored = QByteArray("<extLst>").repeated(58);
    const QByteArray ignoredEnd = QByteArray("</extLst>").repeated(58);
    // The CDATA section ends at the first ]]>, so its text keeps the two brackets before it and
    // reads back ending in ]]. B1 holds 32,767 characters, the longest text a cell may hold.
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?mso-application progid=\"x\" a='>'?>"
        "<!-- it's a=\"1\" > b --><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"" + attributes + "><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[Иванов <Иван> 'a'=b]]]]></t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>" + QByteArray(32767, 'z') + "</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Петров</t></is></c></row></sheetData>"
        + ignored + ignoredEnd + "</worksheet>";
    // Only the sheet markup is given; the other fields stay zero and empty.
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::Generated{sheet, 0, {}, {}}));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("Иванов <Иван> 'a'=b]]"));
    QCOMPARE(reader.cell(1, 2).size(), 32767);
    QCOMPARE(reader.cell(2, 1), QStringLiteral("Петров"));
}

void XlsxLimitsTest::columnRangesLastOneWins()
{
    const QString path = m_dir.filePath(QStringLiteral("columns.xlsx"));
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cols>"
                             "<col min=\"1\" max=\"10\" width=\"5\"/><col min=\"3\" max=\"4\" width=\"20\"/>"
                             "<col min=\"4\" max=\"12\" width=\"7\"/><col min=\"2\" max=\"2\" width=\"30\"/>"
                             "<col min=\"14\" max=\"16384\" width=\"3\"/><col min=\"9\" max=\"9\" width=\"9\"/></cols>"
                             "<sheetData/></worksheet>";
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::Generated{sheet, 0, {}, {}}));
    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    // Widths are compared through round(7w + 5) / 7 of the width w that the reader returns, so the
    // checks below use the widths written in the markup.
    const auto stored = [&reader](int column) { return std::round(reader.columnWidth(column) * 7 + 5) / 7; };
    // On overlap the later range wins. Column 3 gets 20 from 3..4, columns 4 to 12 get 7 from
    // 4..12 except column 9, which gets 9 from the last range, and column 2 gets 30.
    QCOMPARE(stored(1), 5.0);
    QCOMPARE(stored(2), 30.0);
    QCOMPARE(stored(3), 20.0);
    QCOMPARE(stored(4), 7.0);
    QCOMPARE(stored(8), 7.0);
    QCOMPARE(stored(9), 9.0);
    QCOMPARE(stored(10), 7.0);
    QCOMPARE(stored(12), 7.0);
    // Column 13 lies in no range and reads back as 0.
    QCOMPARE(reader.columnWidth(13), 0.0);
    QCOMPARE(stored(16384), 3.0);

    // As many ranges as the sheet has columns, each over the whole sheet, read at once.
    const QString many = m_dir.filePath(QStringLiteral("columns-16384.xlsx"));
    QVERIFY(HostileWorkbooks::manyColumnRanges(many, 16384));
    QVERIFY2(reader.open(many), qPrintable(reader.errorString()));
    // The last of the 16,384 ranges decides every column: 8 + 16383 % 20 = 8 + 3 = 11.
    QCOMPARE(stored(1), double(8 + 16383 % 20));
    QCOMPARE(stored(16384), double(8 + 16383 % 20));
}

void XlsxLimitsTest::brokenMarkupExplainedInRussian_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<QString>("message");
    QTest::newRow("tags that do not match") << QByteArray("<row><c><v>1</v></row>") << "закрывающий тег не совпадает с открывающим";
    QTest::newRow("cut short") << QByteArray("<row><c><v>1") << "часть обрывается, не закрыв свои элементы";
    QTest::newRow("an attribute twice") << QByteArray("<row r=\"1\" r=\"2\"/>") << "атрибут повторяется";
    QTest::newRow("an unknown entity") << QByteArray("<row><c><v>&nbsp;</v></c></row>") << "ссылка на неизвестную сущность";
    QTest::newRow("a stray character") << QByteArray("<row><c <v/></c></row>") << "неожиданный знак в разметке";
}

void XlsxLimitsTest::brokenMarkupExplainedInRussian()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("broken.xlsx"));
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + sheetData;
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::Generated{sheet, 0, {}, {}}));
    XlsxReader reader;
    QVERIFY(!reader.open(path));
    QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
    // Beside the file's and the part's names, nothing of the parser's English is left.
    QString rest = reader.errorString();
    // The path and the part name may hold Latin letters, so both are removed before looking for
    // leftover English.
    rest.remove(path).remove(QStringLiteral("xl/worksheets/sheet1.xml"));
    // Here two Latin letters already count, against three in tst_workbook.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    QVERIFY2(!rest.contains(latin), qPrintable(reader.errorString()));
}

QTEST_GUILESS_MAIN(XlsxLimitsTest)
#include "tst_xlsxlimits.moc"
