/*
 * Builds the same list sheet in two ways and compares their CPU time. Both benchmarks take their
 * rows from makeRows and their titles, headings and widths from makeLayout, so only the writing
 * path differs: BM_SheetExporter goes through SheetExporter, and BM_LibraryDirect makes the same
 * libxlsxwriter calls by hand through Bench::LibraryWorkbook. main must set rowCount before
 * registering either benchmark, because both read it when they build their rows.
 */
#include "core/AppEnvironment.h"
#include "export/SheetExporter.h"

#include <QDir>
#include <QTemporaryDir>

#include "BenchSupport.h"

// A list export of 10,000 rows and 7 columns through the exporter, against the library writing
// the same cells with the same looks directly. Goal: the exporter within 1.3 times the library.
namespace {

// makeRows reads this for the sheet size, and both benchmarks read it to count items, so rows per
// second stay comparable at either size.
int rowCount = 10000; // 100 in quick mode

QList<SheetRow> makeRows()
{
    QList<SheetRow> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        SheetRow row;
        // Six values per row, because column 0 is a running number that neither path stores. The
        // class cycles from 1 to 11, so row 12 gets "2"; rows 0, 7, 14 and so on get "Да" in the
        // third column.
        row.values = {QStringLiteral("Участникова Мария Ивановна %1").arg(i), QString::number(1 + i % 11),
                      i % 7 ? QStringLiteral("Нет") : QStringLiteral("Да"), QStringLiteral("01.09.2026 10:00"),
                      QStringLiteral("05.10.2026 18:30"), i % 5 ? QStringLiteral("Да") : QStringLiteral("Нет")};
        // Rows 0, 5, 10 and so on are grey. The direct writer treats any non-zero fillBgr as grey.
        if (i % 5 == 0)
            row.fillBgr = SheetColors::inactiveRowGrey;
        rows.append(row);
    }
    return rows;
}

SheetLayout makeLayout()
{
    SheetLayout layout;
    // The caption is also the third title row and the file name prefix.
    layout.caption = layout.filePrefix = QStringLiteral("Зарегистрированные в БД 9 класс");
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\". ОО: школа"), layout.caption};
    // Seven columns, which BM_LibraryDirect's loop over c < 7 depends on. Only the first has
    // running set, and only the name column is left-aligned.
    layout.columns = {{.heading = "№ п/п", .width = 6, .running = true},
                      {.heading = "ФИО участника", .width = 40},
                      {.heading = "Класс обучения", .width = 10, .alignment = HAlign::Centre},
                      {.heading = "Наличие ОВЗ", .width = 10, .alignment = HAlign::Centre},
                      {.heading = "Дата регистрации", .width = 12, .alignment = HAlign::Centre},
                      {.heading = "Дата последнего входа в АИС", .width = 12, .alignment = HAlign::Centre},
                      {.heading = "Активн. в АИС", .width = 8, .alignment = HAlign::Centre}};
    return layout;
}

void BM_SheetExporter(benchmark::State &state)
{
    const QList<SheetRow> rows = makeRows();
    const SheetLayout layout = makeLayout();
    // The base directory and the layout's folder are set up before the timed loop, so creating
    // them is not measured.
    AppEnvironment::setBaseDir(Bench::workDir().path() + QLatin1Char('/'));
    QDir(Bench::workDir().path()).mkpath(layout.folder);
    for (auto _ : state) {
        // A new exporter is built in each iteration, so its setup counts toward the time, as the
        // workbook's setup does in BM_LibraryDirect.
        SheetExporter exporter(layout);
        exporter.build(rows);
        if (!Bench::saveAndRemove(exporter))
            state.SkipWithError("save failed");
    }
    // Reporting iterations × rowCount as items turns the result into rows per second.
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BM_LibraryDirect(benchmark::State &state)
{
    const QList<SheetRow> rows = makeRows();
    const SheetLayout layout = makeLayout();
    const QString path = Bench::workDir().filePath(QStringLiteral("direct.xlsx"));
    for (auto _ : state) {
        Bench::LibraryWorkbook book(path);
        lxw_worksheet *sheet = book.sheet();
        // The four looks are created in every iteration, just as the exporter makes its own, so
        // the two timings cover the same work.
        lxw_format *looks[2][2]; // [centred][grey]
        for (int centred = 0; centred < 2; ++centred)
            for (int grey = 0; grey < 2; ++grey)
                looks[centred][grey] = book.dataLook(centred, grey ? 0xC3C3C3 : -1);
        book.mergeTitles(layout.titleRows, 6);
        for (int c = 0; c < 7; ++c) {
            // Headings go in row 3, below the three merged title rows, and each column's width
            // comes from the layout.
            worksheet_write_string(sheet, 3, lxw_col_t(c), layout.columns.at(c).heading.toUtf8().constData(),
                                   book.heading());
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), layout.columns.at(c).width, nullptr);
        }
        for (int i = 0; i < rows.size(); ++i) {
            const SheetRow &row = rows.at(i);
            const int grey = row.fillBgr ? 1 : 0;
            // Data starts at row 4, so row i is written at 4 + i; the first pupil is at row 4.
            const lxw_row_t r = lxw_row_t(4 + i);
            // The running number i + 1 is written left-aligned. Value v goes to column v + 1; v =
            // 0 (the name) is left-aligned and the rest are centred, as in the layout.
            worksheet_write_string(sheet, r, 0, QByteArray::number(i + 1).constData(), looks[0][grey]);
            for (int v = 0; v < row.values.size(); ++v)
                worksheet_write_string(sheet, r, lxw_col_t(v + 1), row.values.at(v).toUtf8().constData(),
                                       looks[v >= 1 ? 1 : 0][grey]);
        }
        // close writes the file; if it fails, the run is marked as skipped instead of reporting a
        // time.
        if (!book.close())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

}

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    rowCount = Bench::size(10000, 100);
    Bench::addCpu("BM_SheetExporter", BM_SheetExporter);
    Bench::addCpu("BM_LibraryDirect", BM_LibraryDirect);
    Bench::run(argc, argv);
    // The 1.3 is the goal stated in the file's header: the exporter should take at most 1.3 times
    // the library's CPU time.
    Bench::figure("10,000-row list export against libxlsxwriter writing the same cells (CPU time)", Bench::ms("BM_SheetExporter"),
                  Bench::ms("BM_LibraryDirect"), 1.3);
    return Bench::exitCode();
}
