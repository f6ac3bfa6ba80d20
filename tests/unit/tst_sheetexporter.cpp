/*
 * Tests SheetExporter, which builds a workbook from a SheetLayout and a list of SheetRows and
 * saves it as an xlsx file under the application's base directory. The saved file is read back
 * with XlsxReader and the cell-kind helper, and its values, merges, widths, styles and selected
 * cell are compared with the layout. Tests that need no file inspect the exporter's in-memory
 * Workbook instead. init gives each test a fresh temporary base directory and a fixed today, so
 * the dated file names and their bracketed numbers can be predicted. RecordingProgress captures
 * the progress calls an export makes.
 */
#include "core/AppEnvironment.h"
#include "export/ExportProgress.h"
#include "export/SheetExporter.h"
#include "export/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "../support/SheetCellKinds.h"

// Records what an export reports, in order.
class RecordingProgress : public ExportProgress
{
public:
    void setStatus(const QString &text) override { steps.append(text); }
    void setRange(int minimum, int maximum) override { steps.append(QStringLiteral("range %1..%2").arg(minimum).arg(maximum)); }
    void setValue(int value) override { values.append(value); }
    void hide() override { steps.append(QStringLiteral("hide")); }

    QStringList steps;
    QList<int> values;
};

// The list export: its sheet read back from the saved file, and its numbered file names.
class SheetExporterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void registeredByClassSheet();
    void emptyListKeepsTitleAndHeadings();
    void groupedHeadingsAndNoRunningNumber();
    void fileNames_data();
    void fileNames();
    void takenNumbersAreSkippedAndFreedOnesReused();

private:
    static SheetLayout registeredLayout();
    // Held by pointer so that init can replace it for every test; replacing it destroys the
    // previous directory together with its contents.
    std::unique_ptr<QTemporaryDir> m_base;
};

void SheetExporterTest::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    // The trailing slash matters: folder names are appended to baseDir directly, as in the
    // expected paths below.
    AppEnvironment::setBaseDir(m_base->path() + QLatin1Char('/'));
    AppEnvironment::setToday(QDate(2026, 10, 5));
    // Created up front so the saves in these tests have their target folder.
    QDir(m_base->path()).mkpath(QStringLiteral("Списки"));
}

SheetLayout SheetExporterTest::registeredLayout()
{
    SheetLayout layout;
    layout.caption = QStringLiteral("Зарегистрированные в БД 9 класс");
    // The prefix equals the caption, so the file name is "(n)", then the caption, then the date.
    layout.filePrefix = layout.caption;
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"),
                        layout.caption};
    const HAlign centre = HAlign::Centre;
    // running marks the column the exporter numbers by itself, which is why each row carries six
    // values for seven columns. number makes the column's cells numeric rather than text.
    layout.columns = {{.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
                      {.heading = QStringLiteral("ФИО участника"), .width = 40},
                      {.heading = QStringLiteral("Класс обучения"), .width = 10, .alignment = centre, .number = true},
                      {.heading = QStringLiteral("Наличие ОВЗ"), .width = 10, .alignment = centre},
                      {.heading = QStringLiteral("Дата регистрации"), .width = 12, .alignment = centre},
                      {.heading = QStringLiteral("Дата последнего входа в АИС"), .width = 12, .alignment = centre},
                      {.heading = QStringLiteral("Активн. в АИС"), .width = 8, .alignment = centre}};
    return layout;
}

void SheetExporterTest::registeredByClassSheet()
{
    // The second member of a row is its fill colour: the grey row is written as fill C3C3C3 and
    // lands on sheet row 6.
    const QList<SheetRow> rows = {
        {{"Абрамов Иван Петрович", "9", "Нет", "01.09.2026 10:00", "04.10.2026 18:30", "Да"}, {}},
        {{"Борисова Анна Сергеевна", "9", "Да", "02.09.2026 11:15", "", "Нет"}, SheetColors::inactiveRowGrey},
        {{"Власов Олег", "9", "Нет", "03.09.2026 09:05", "05.10.2026 08:00", "Да"}, {}},
    };
    RecordingProgress progress;
    SheetExporter exporter(registeredLayout(), &progress);
    exporter.build(rows);
    QString path, error;
    QVERIFY2(exporter.save(&path, &error), qPrintable(error));
    // "(0)" because no file of that name exists yet, followed by the prefix, today's date as
    // dd.MM.yyyy and the extension.
    QCOMPARE(path, AppEnvironment::baseDir() + QStringLiteral("Списки/(0)Зарегистрированные в БД 9 класс05.10.2026.xlsx"));
    // Three title rows, one heading row and three data rows put the last row at 7.
    QCOMPARE(exporter.lastRow(), 7);
    // The range is announced before any status text. The values then count the rows 1 to 3, and a
    // final 0 resets the bar.
    QCOMPARE(progress.steps, (QStringList{"range 0..3", "Создание экземпляра MS Excel", "Создание заголовков таблицы",
                                          "Импорт данных...", "Форматирование таблицы...",
                                          "Сохранение таблицы MS Excel в файл"}));
    QCOMPARE(progress.values, (QList<int>{1, 2, 3, 0}));

    XlsxReader sheet;
    QVERIFY2(sheet.open(path), qPrintable(sheet.errorString()));
    // Each title row is merged across all seven columns, A to G.
    QCOMPARE(sheet.merges(), (QList<SheetRange>{SheetRange::parse("A1:G1"), SheetRange::parse("A2:G2"), SheetRange::parse("A3:G3")}));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Министерство образования Зарьянской области"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Образовательный центр \"Кевран\". ОО: МБОУ «СОШ № 1 г. Красноборска»"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Зарегистрированные в БД 9 класс"));
    const QList<SheetColumn> columns = registeredLayout().columns;
    for (int column = 1; column <= 7; ++column)
        QCOMPARE(sheet.cell(4, column), columns.at(column - 1).heading);
    const QList<double> widths = {6, 40, 10, 10, 12, 12, 8};
    for (int column = 1; column <= 7; ++column)
        QCOMPARE(sheet.columnWidth(column), widths.at(column - 1));

    for (int r = 0; r < rows.size(); ++r) {
        // The running column holds each row's 1-based position.
        QCOMPARE(sheet.cell(5 + r, 1), QString::number(r + 1));
        for (int v = 0; v < 6; ++v)
            QCOMPARE(sheet.cell(5 + r, 2 + v), rows.at(r).values.at(v));
    }
    QCOMPARE(sheet.rowCount(), 7);
    QCOMPARE(sheet.columnCount(), 7);
    // The running number and the class are number cells; the dates and texts stay text.
    const QHash<QString, SheetCellKinds::Cell> kinds = SheetCellKinds::read(path);
    // In the xlsx format, kind "n" is a number cell and "s" a shared string. Columns A and C are
    // numeric by the layout, while the date in column E stays text.
    for (int row = 5; row <= 7; ++row) {
        QCOMPARE(kinds.value(QStringLiteral("A%1").arg(row)).kind, QStringLiteral("n"));
        QCOMPARE(kinds.value(QStringLiteral("C%1").arg(row)).kind, QStringLiteral("n"));
        QCOMPARE(kinds.value(QStringLiteral("E%1").arg(row)).kind, QStringLiteral("s"));
    }

    // Every cell of the table A1:G7 has thin borders and wrapped text. The title and heading rows
    // are bold and centred both ways. Data rows are top-aligned and centred horizontally only from
    // column 3 on, following each column's alignment.
    for (int row = 1; row <= 7; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const XlsxCellStyle look = sheet.cellStyle(row, column);
            const QString where = SheetRange::cell(row, column).toString();
            QVERIFY2(look.thinBorders, qPrintable(where));
            QVERIFY2(look.wrap, qPrintable(where));
            if (row <= 4) {
                QVERIFY2(look.bold, qPrintable(where));
                QCOMPARE(look.horizontal, QStringLiteral("center"));
                QCOMPARE(look.vertical, QStringLiteral("center"));
            } else {
                QVERIFY2(!look.bold, qPrintable(where));
                QCOMPARE(look.vertical, QStringLiteral("top"));
                QCOMPARE(look.horizontal, column >= 3 ? QStringLiteral("center") : QString());
            }
            QCOMPARE(look.fillRgb, row == 6 ? QStringLiteral("C3C3C3") : QString());
        }
    }
    // Row 8 and column 8 lie just outside the table and must stay unformatted, so borders and
    // fills stop at the table's edge.
    QVERIFY(sheet.cellStyle(8, 1) .fillRgb.isEmpty());
    QVERIFY(!sheet.cellStyle(8, 1).thinBorders);
    QVERIFY(!sheet.cellStyle(1, 8).thinBorders);
    // The saved sheet opens with the first data cell selected.
    QCOMPARE(sheet.selectedCell(), QStringLiteral("A5"));
}

void SheetExporterTest::emptyListKeepsTitleAndHeadings()
{
    // Built without a progress argument, unlike the test above.
    SheetExporter exporter(registeredLayout());
    exporter.build(QList<SheetRow>());
    // With no rows, the last row is the heading row. Borders reach its last column but not row 5.
    QCOMPARE(exporter.lastRow(), 4);
    const Workbook &book = exporter.workbook();
    QCOMPARE(book.cell(4, 2), QStringLiteral("ФИО участника"));
    QVERIFY(book.cellStyle(4, 7).thinBorders);
    QVERIFY(!book.cellStyle(5, 1).thinBorders);
    QCOMPARE(book.rowCount(), 4);
}

void SheetExporterTest::groupedHeadingsAndNoRunningNumber()
{
    SheetLayout layout;
    layout.folder = QStringLiteral("Статистика");
    layout.titleRows = {"t1", "t2", "t3"};
    layout.columns = {{.heading = "ФИО", .width = 30}, {.heading = "2024", .width = 8}, {.heading = "2025", .width = 8},
                      {.heading = "2026", .width = 8}};
    // One group caption spans columns 2 to 4, which pushes the headings over two rows, 4 and 5, so
    // data starts at row 6.
    layout.headingGroups = {{"Годы", 2, 4}};
    // Pairs of row number and height.
    layout.rowHeights = {{2, 40}, {3, 40}};
    // The hook receives the first and last data rows after the standard formatting. Here it
    // rotates columns 2 to 4 only, so column 1 keeps rotation 0.
    layout.extraFormatting = [](Workbook &book, int first, int last) {
        book.setOrientation(SheetRange(first, 2, last, 4), 90);
    };
    SheetExporter exporter(layout);
    exporter.build({{{"Иванов", "1", "2", "3"}, {}}});
    const Workbook &book = exporter.workbook();
    QCOMPARE(book.cell(6, 1), QStringLiteral("Иванов"));
    QCOMPARE(book.cell(6, 4), QStringLiteral("3"));
    QCOMPARE(book.merges().size(), 5);
    // The ungrouped first column has its heading merged down over both heading rows.
    QCOMPARE(book.merges().at(3), SheetRange::parse("A4:A5"));
    // The second heading row holds the grouped columns' own headings and is bold like the first.
    QVERIFY(book.cellStyle(5, 3).bold);
    QCOMPARE(book.cellStyle(6, 2).rotation, 90);
    QCOMPARE(book.cellStyle(6, 1).rotation, 0);
    QCOMPARE(book.rowHeight(2), 40.0);
    // A5 unless the layout names another cell.
    QCOMPARE(book.selection(), SheetRange::parse("A5"));
}

void SheetExporterTest::fileNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("expected");

    // Blanks in the prefix are kept as given, not trimmed, so the name has a blank after "(0)" and
    // another before the date.
    QTest::newRow("prefix with blanks at both ends") << "Списки" << " Сопровождающие " << true
                                                     << "Списки/(0) Сопровождающие 05.10.2026.xlsx";
    QTest::newRow("prefix without blanks") << "Списки" << "Школьные эксперты" << true
                                           << "Списки/(0)Школьные эксперты05.10.2026.xlsx";
    QTest::newRow("event name with underscore") << "Таблицы кодов" << "Математика_" << true
                                                << "Таблицы кодов/(0)Математика_05.10.2026.xlsx";
    // An undated layout leaves the date out, so the prefix is followed directly by the extension.
    QTest::newRow("without a date") << "Рейтинги" << " Рейтинг" << false << "Рейтинги/(0) Рейтинг.xlsx";
}

void SheetExporterTest::fileNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    QFETCH(bool, dated);
    QFETCH(QString, expected);
    SheetLayout layout;
    layout.folder = folder;
    layout.filePrefix = prefix;
    layout.dated = dated;
    // The base directory and the date are passed in explicitly. Nothing exists under "/base/", so
    // the number is 0.
    QCOMPARE(SheetExporter::freeFileName(QStringLiteral("/base/"), layout, QDate(2026, 10, 5)),
             QStringLiteral("/base/") + expected);
}

void SheetExporterTest::takenNumbersAreSkippedAndFreedOnesReused()
{
    SheetLayout layout;
    layout.caption = layout.filePrefix = QStringLiteral("Школьные эксперты");
    layout.titleRows = {"t"};
    layout.columns = {{.heading = "№", .width = 6, .running = true}, {.heading = "ФИО", .width = 30}};
    const QString folder = AppEnvironment::baseDir() + QStringLiteral("Списки/");
    // The expected path of today's file with number n.
    const auto name = [&folder](int n) {
        return folder + QStringLiteral("(%1)Школьные эксперты05.10.2026.xlsx").arg(n);
    };
    // Numbers 0 and 1 are taken by today's files.
    for (int n : {0, 1}) {
        QFile file(name(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Yesterday's file does not take a number of today.
    QFile(folder + QStringLiteral("(2)Школьные эксперты04.10.2026.xlsx")).open(QIODevice::WriteOnly);

    QString path;
    SheetExporter first(layout);
    first.build(QList<SheetRow>());
    QVERIFY(first.save(&path));
    // The lowest free number for today is 2.
    QCOMPARE(path, name(2));

    // After 0 is freed, the next save picks it again, so the search starts from 0 each time rather
    // than continuing from the last number used.
    QVERIFY(QFile::remove(name(0)));
    // The same built exporter can be saved more than once, each time to a newly chosen name.
    QVERIFY(first.save(&path));
    QCOMPARE(path, name(0));

    // A folder under a free-looking name takes the number too.
    QVERIFY(QDir().mkpath(name(3)));
    QVERIFY(first.save(&path));
    // 0, 1 and 2 are files and 3 is now a directory, so 4 is the first free number.
    QCOMPARE(path, name(4));
}

QTEST_GUILESS_MAIN(SheetExporterTest)
#include "tst_sheetexporter.moc"
