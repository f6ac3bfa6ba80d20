#include "HostileWorkbooks.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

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

private:
    QTemporaryDir m_dir;
};

void XlsxLimitsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void XlsxLimitsTest::hostileWorkbooksRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("message");
    QTest::newRow("tiny cells, whole sheet") << "tiny" << false << "такой файл программа не читает";
    QTest::newRow("tiny cells, import") << "tiny" << true << "такой файл программа не читает";
    QTest::newRow("many shared strings") << "strings" << false << "строк текста";
    QTest::newRow("many shared strings, import") << "strings" << true << "строк текста";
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
    reader.setImportScope(2);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("ФИО"));
    QCOMPARE(reader.cell(6, 1), QStringLiteral("Ученик 6"));
    QCOMPARE(reader.cell(6, 2), QStringLiteral("60"));
    QVERIFY(reader.cell(2, 3).isEmpty());            // a column the import does not use
    QVERIFY(reader.cell(8, 1).isEmpty());            // past the first empty name
    QVERIFY(!reader.cellStyle(1, 1).bold);           // no looks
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
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::sheetOf(3, [](qint64 i) {
        const QByteArray r = QByteArray::number(i == 2 ? 5 : i + 2);
        return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>Имя " + r + "</t></is></c></row>";
    })));
    XlsxReader reader;
    reader.setImportScope(2);
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cell(3, 1), QStringLiteral("Имя 3"));
    QVERIFY(reader.cell(5, 1).isEmpty());
}

void XlsxLimitsTest::textLongerThanACellRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
    QVERIFY(HostileWorkbooks::write(path, HostileWorkbooks::sheetOf(1, [](qint64) {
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
    QCOMPARE(reader.rowCount(), 20001);
    QCOMPARE(reader.cell(20001, 1), QStringLiteral("Участник 20001"));
    QCOMPARE(reader.cell(20001, 2), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(XlsxLimitsTest)
#include "tst_xlsxlimits.moc"
