#include "export/SheetRange.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// What the workbook does in bulk for large reports: a look set on a range reaches every cell
// and only its own fact changes, and a text shared by many cells is written once but read back
// in every cell, exactly.
class WorkbookBulkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeLooksMatchCellByCell();
    void sharedTextsReadBackInEveryCell();
};

void WorkbookBulkTest::rangeLooksMatchCellByCell()
{
    // Overlapping ranges over cells of mixed looks, applied to a workbook range by range and to
    // a plain grid of styles cell by cell: both must agree on every cell.
    constexpr int rows = 12;
    constexpr int columns = 9;
    Workbook book;
    QList<QList<CellStyle>> expected(rows, QList<CellStyle>(columns));
    QRandomGenerator random(20261213);
    for (int step = 0; step < 60; ++step) {
        const int r1 = random.bounded(1, rows + 1), r2 = random.bounded(r1, rows + 1);
        const int c1 = random.bounded(1, columns + 1), c2 = random.bounded(c1, columns + 1);
        const SheetRange range(r1, c1, r2, c2);
        const int kind = random.bounded(4);
        const bool on = random.bounded(2) == 1;
        const quint32 fill = random.bounded(2) ? 12829635u : 12124153u;
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                CellStyle &style = expected[r - 1][c - 1];
                switch (kind) {
                case 0: style.bold = on; break;
                case 1: style.wrap = on; break;
                case 2: style.fillBgr = fill; break;
                default: style.horizontal = on ? HAlign::Centre : HAlign::Right; break;
                }
            }
        }
        switch (kind) {
        case 0: book.setBold(range, on); break;
        case 1: book.setWrap(range, on); break;
        case 2: book.setFillBgr(range, fill); break;
        default: book.setHorizontalAlignment(range, on ? HAlign::Centre : HAlign::Right); break;
        }
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            QVERIFY2(book.cellStyle(r, c) == expected[r - 1][c - 1], qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
    QCOMPARE(book.rowCount(), rows);
}

void WorkbookBulkTest::sharedTextsReadBackInEveryCell()
{
    const QString status = QStringLiteral("Не вошел(ла) в лидеры или не участвовал(а)");
    const QString escapeLike = QStringLiteral("код _x0041_ как есть");
    // Raw data over one buffer: the same start, different lengths.
    static const QChar buffer[] = {u'П', u'р', u'и', u'з', u'е', u'р', u'!'};
    const QString prize = QString::fromRawData(buffer, 6);
    const QString prizeMark = QString::fromRawData(buffer, 7);

    Workbook book;
    for (int r = 1; r <= 50; ++r) {
        for (int c = 1; c <= 6; ++c)
            book.setCell(r, c, status); // one string shared by 300 cells
        book.setCell(r, 7, escapeLike);
        book.setCell(r, 8, r % 2 ? prize : prizeMark);
        QString own = status;
        own[0] = QChar(u'н'); // detached: a text of its own
        book.setCell(r, 9, own + QString::number(r));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.xlsx"));
    QString error;
    QVERIFY2(book.save(path, &error), qPrintable(error));

    XlsxReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    for (int r = 1; r <= 50; ++r) {
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(reader.cell(r, c), status);
        QCOMPARE(reader.cell(r, 7), escapeLike);
        QCOMPARE(reader.cell(r, 8), r % 2 ? QStringLiteral("Призер") : QStringLiteral("Призер!"));
        QCOMPARE(reader.cell(r, 9), QStringLiteral("не вошел(ла) в лидеры или не участвовал(а)%1").arg(r));
    }
}

QTEST_MAIN(WorkbookBulkTest)
#include "tst_workbookbulk.moc"
