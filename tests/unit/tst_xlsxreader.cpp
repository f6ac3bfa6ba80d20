/*
 * Unit tests for XlsxReader, which loads a workbook from a path or from raw bytes and reports
 * failure through errorString(). Most inputs are built by hand: the tests assemble named XML parts
 * into a zip with libzip through zipOf(), then pass the bytes to openData(). Other inputs come
 * from Workbook::save(), so reader and writer are checked against each other. Each failed open is
 * expected to leave a message and no cells, even when the same reader object opened good data just
 * before.
 */
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using Parts = QMap<QString, QByteArray>;
// Lets Parts be a QTest data column, so brokenInput_data() can add it and brokenInput() can QFETCH
// it.
Q_DECLARE_METATYPE(Parts)

// Reading workbooks that other programs wrote, and refusing broken ones with a message.
class XlsxReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellsOfOtherWriters();
    void brokenInput_data();
    void brokenInput();
    void missingFile();
    void truncatedFilesNeverCrash();
    void readerIsReusable();

private:
    QByteArray zipOf(const Parts &parts);
    // One scratch directory shared by every test; it is deleted with the test object, so files
    // written here need no cleanup.
    QTemporaryDir m_dir;
};

static const QByteArray workbookXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Баллы\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
static const QByteArray workbookRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/data.xml\"/></Relationships>";
static const QByteArray strings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Иванов</t></si>"
    "<si><r><rPr><b/></rPr><t>Петров</t></r><r><t xml:space=\"preserve\"> Пётр</t></r></si>"
    "<si><t>Кузнецова</t><rPh><t>ふりがな</t></rPh></si>"
    "</sst>";

// Wraps row XML in the worksheet and sheetData elements, so each case only has to spell out its
// rows.
static QByteArray sheetWith(const QByteArray &sheetData)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + sheetData + "</sheetData></worksheet>";
}

QByteArray XlsxReaderTest::zipOf(const Parts &parts)
{
    // The same file name is reused on every call, so the old archive is removed first and
    // ZIP_TRUNCATE makes sure nothing from it remains.
    const QString path = m_dir.filePath(QStringLiteral("made.zip"));
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    QList<QByteArray> kept; // the library reads the buffers when it closes
    for (auto it = parts.constBegin(); it != parts.constEnd(); ++it) {
        kept.append(it.value());
        // The last argument 0 tells libzip not to free the buffer, and the bytes are only read at
        // zip_close, so each one must stay alive in kept until then.
        zip_source_t *source = zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        zip_file_add(archive, it.key().toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // The archive is written to disk only here, and is then read back as bytes for openData().
    zip_close(archive);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void XlsxReaderTest::cellsOfOtherWriters()
{
    const Parts parts{
        {"xl/workbook.xml", workbookXml},
        {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/data.xml", sheetWith(
             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12.5</v></c><c r=\"C1\"><v>0.30000000000000004</v></c></row>"
             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"C2\" t=\"inlineStr\"><is><t>Сидоров_x000D_</t></is></c></row>"
             "<row><c t=\"s\"><v>2</v></c><c t=\"b\"><v>1</v></c><c t=\"str\"><f>A1</f><v>Иванов</v></c></row>"
             "<row r=\"10\"><c r=\"AA10\"><v>7</v></c><c r=\"AB10\"/></row>")},
    };
    XlsxReader reader;
    QVERIFY2(reader.openData(zipOf(parts)), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Баллы"));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("Иванов"));
    QCOMPARE(reader.cell(1, 2), QStringLiteral("12.5"));
    QCOMPARE(reader.cell(1, 3), QStringLiteral("0.3"));
    // Shared string 1 is split into two formatted runs; they are expected to be joined, keeping
    // the preserved leading space.
    QCOMPARE(reader.cell(2, 1), QStringLiteral("Петров Пётр"));
    QCOMPARE(reader.cell(2, 3), QStringLiteral("Сидоров\r"));
    // The phonetic rPh text inside shared string 2 is expected to be left out.
    QCOMPARE(reader.cell(3, 1), QStringLiteral("Кузнецова"));
    // A boolean 1 is expected to be shown as the Russian word for TRUE.
    QCOMPARE(reader.cell(3, 2), QStringLiteral("ИСТИНА"));
    QCOMPARE(reader.cell(3, 3), QStringLiteral("Иванов"));
    QCOMPARE(reader.cell(10, 27), QStringLiteral("7"));
    QCOMPARE(reader.rowCount(), 10);
    QCOMPARE(reader.columnCount(), 27);
    QVERIFY(reader.cell(4, 1).isEmpty());
}

void XlsxReaderTest::brokenInput_data()
{
    QTest::addColumn<Parts>("parts");
    // Rows whose input is not a zip leave parts empty and give their bytes here.
    QTest::addColumn<QByteArray>("raw"); // used when parts is empty
    QTest::addColumn<QString>("message");

    // The relationships point to worksheets/data.xml, which book leaves out, so every case built
    // from it fails unless with() adds that sheet.
    const Parts book{{"xl/workbook.xml", workbookXml}, {"xl/_rels/workbook.xml.rels", workbookRels},
                     {"xl/sharedStrings.xml", strings}};
    // Copies book and adds or replaces one part, so each case differs from a valid package in a
    // single place.
    const auto with = [&book](const char *name, const QByteArray &text) {
        Parts parts = book;
        parts.insert(QString::fromUtf8(name), text);
        return parts;
    };

    // Even empty input is expected to be reported as a missing workbook part.
    QTest::newRow("empty data") << Parts() << QByteArray() << "нет части \"xl/workbook.xml\"";
    QTest::newRow("plain text") << Parts() << QByteArray("ФИО;Балл\nИванов;5\n") << "не является книгой";
    QTest::newRow("zip without a workbook") << Parts{{"readme.txt", "x"}} << QByteArray() << "нет части \"xl/workbook.xml\"";
    QTest::newRow("workbook without sheets")
        << Parts{{"xl/workbook.xml", "<workbook><sheets/></workbook>"}} << QByteArray() << "нет ни одного листа";
    QTest::newRow("sheet part missing") << book << QByteArray() << "нет части \"xl/worksheets/data.xml\"";
    QTest::newRow("sheet XML cut off")
        << with("xl/worksheets/data.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1")
        << QByteArray() << "повреждена";
    QTest::newRow("shared string out of range")
        << with("xl/worksheets/data.xml", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"))
        << QByteArray() << "нет строки с номером \"99\"";
    QTest::newRow("shared string index not a number")
        << with("xl/worksheets/data.xml", sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-</v></c></row>"))
        << QByteArray() << "нет строки";
    QTest::newRow("cell reference garbage")
        << with("xl/worksheets/data.xml", sheetWith("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"))
        << QByteArray() << "неверный адрес ячейки \"1A\"";
    QTest::newRow("cell past the last column")
        << with("xl/worksheets/data.xml", sheetWith("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"))
        << QByteArray() << "неверный адрес";
    QTest::newRow("row number beyond the sheet")
        << with("xl/worksheets/data.xml", sheetWith("<row r=\"2000000\"><c><v>1</v></c></row>"))
        << QByteArray() << "неверный номер строки";
    QTest::newRow("shared strings not XML")
        << with("xl/sharedStrings.xml", "<sst><si><t>x</si></sst>") << QByteArray() << "sharedStrings.xml";
    QTest::newRow("styles not XML")
        << with("xl/styles.xml", "<styleSheet><fonts>") << QByteArray() << "styles.xml";
}

void XlsxReaderTest::brokenInput()
{
    QFETCH(Parts, parts);
    QFETCH(QByteArray, raw);
    QFETCH(QString, message);
    XlsxReader reader;
    // Uses raw only when no parts are given, otherwise the zip built from them.
    QVERIFY(!reader.openData(parts.isEmpty() ? raw : zipOf(parts)));
    QVERIFY2(reader.errorString().contains(message), qPrintable(reader.errorString()));
    // A failed open must leave no rows or cells behind.
    QCOMPARE(reader.rowCount(), 0);
    QVERIFY(reader.cell(1, 1).isEmpty());
}

void XlsxReaderTest::missingFile()
{
    XlsxReader reader;
    const QString path = m_dir.filePath(QStringLiteral("нет такого.xlsx"));
    QVERIFY(!reader.open(path));
    QCOMPARE(reader.errorString(), QStringLiteral("Не удалось открыть файл \"%1\"").arg(path));
}

void XlsxReaderTest::truncatedFilesNeverCrash()
{
    Workbook book;
    for (int row = 1; row <= 20; ++row)
        book.setCell(row, 1, QStringLiteral("строка %1").arg(row));
    book.setBold(SheetRange::parse("A1:A20"));
    const QString path = m_dir.filePath(QStringLiteral("whole.xlsx"));
    QVERIFY(book.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    XlsxReader reader;
    QVERIFY(reader.openData(whole));
    // Cuts the file at 0, 97, 194 bytes and so on, always short of the full size; each cut must
    // fail and give a message rather than crash.
    for (qsizetype length = 0; length < whole.size(); length += 97) {
        QVERIFY(!reader.openData(whole.left(length)));
        QVERIFY(!reader.errorString().isEmpty());
    }
    // A flipped byte inside the compressed data is caught by the archive's checksums.
    QByteArray flipped = whole;
    // XOR with 0x5A changes the byte at one third of the file; only the absence of a crash is
    // checked here.
    flipped[whole.size() / 3] = char(flipped.at(whole.size() / 3) ^ 0x5A);
    reader.openData(flipped);
}

void XlsxReaderTest::readerIsReusable()
{
    Workbook book;
    book.setCell(2, 2, QStringLiteral("первая"));
    const QString path = m_dir.filePath(QStringLiteral("reuse.xlsx"));
    QVERIFY(book.save(path));
    XlsxReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.cell(2, 2), QStringLiteral("первая"));
    // After a failed open, the cells from the previous good file must be gone.
    QVERIFY(!reader.openData("мусор"));
    QVERIFY(reader.cell(2, 2).isEmpty());
    QVERIFY(reader.open(path));
    // A later successful open must also clear the old error message.
    QVERIFY(reader.errorString().isEmpty());
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(XlsxReaderTest)
#include "tst_xlsxreader.moc"
