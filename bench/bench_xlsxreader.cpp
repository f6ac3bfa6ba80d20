// The workbook reader against files made to exhaust it, and against a real results file:
//  - 256 MB of tiny cells packed into a few hundred kilobytes;
//  - 16 million one-letter shared strings, as small packed;
//  - a list of 1,000,000 pupils;
//  - a results file of 2,000 pupils as the program's own export writes it;
//  - and the same three kinds kept under the size limits (40 MB of tiny cells, a million
//    strings, 400,000 pupils), which the reader refuses by count while it parses them.
// Each is read the way the score import reads it (two columns down to the first empty name)
// and, for the real file, also whole. Counters: peak resident memory of the process during
// the read (peak_MB) and its growth over the memory before it (grown_MB), the packed size,
// and whether the file was refused. Goal: the hostile files refused within 2 s and under
// 100 MB; the real one read as before.

#include "BenchSupport.h"
#include "HostileWorkbooks.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QTemporaryDir *s_dir = nullptr;

QString pathOf(const char *name)
{
    return s_dir->filePath(QString::fromLatin1(name));
}

void resetPeak()
{
    // Writing 5 to clear_refs sets the peak resident size back to the current one.
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void makeFiles()
{
    HostileWorkbooks::tinyCells(pathOf("tiny-cells.xlsx"), 256);
    HostileWorkbooks::manyStrings(pathOf("shared-strings.xlsx"), 16 * 1000 * 1000);
    HostileWorkbooks::longList(pathOf("million-rows.xlsx"), 1000 * 1000);
    HostileWorkbooks::tinyCells(pathOf("tiny-cells-40mb.xlsx"), 40);
    HostileWorkbooks::manyStrings(pathOf("strings-1m.xlsx"), 1000 * 1000);
    HostileWorkbooks::longList(pathOf("rows-400k.xlsx"), 400 * 1000);
    Workbook results;
    const QStringList headings = {QStringLiteral("ФИО"), QStringLiteral("Балл"), QStringLiteral("Класс"),
                                  QStringLiteral("Школа"), QStringLiteral("Статус")};
    for (int c = 0; c < headings.size(); ++c)
        results.setCell(1, c + 1, headings.at(c));
    for (int row = 2; row <= 2001; ++row) {
        results.setCell(row, 1, QStringLiteral("Участникова Анна Сергеевна %1").arg(row));
        results.setCell(row, 2, QString::number((row * 37) % 100));
        results.setCell(row, 3, QStringLiteral("%1%2").arg(5 + row % 7).arg(QChar(u'А' + row % 4)));
        results.setCell(row, 4, QStringLiteral("МБОУ «Средняя общеобразовательная школа № %1»").arg(row % 60));
        results.setCell(row, 5, row % 10 == 0 ? QStringLiteral("Призёр") : QStringLiteral("Участник"));
    }
    results.setBold(SheetRange::parse("A1:E1"));
    results.save(pathOf("results-2000.xlsx"));
}

void readFile(benchmark::State &state, const char *name, bool import)
{
    const QString path = pathOf(name);
    bool refused = false;
    long peak = 0;
    long grown = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = Bench::statusKb("VmRSS:");
        {
            XlsxReader reader;
            if (import)
                reader.setImportScope(2);
            refused = !reader.open(path);
            benchmark::DoNotOptimize(reader.cell(2, 1));
        }
        const long hwm = Bench::statusKb("VmHWM:");
        peak = qMax(peak, hwm);
        grown = qMax(grown, hwm - before);
    }
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["grown_MB"] = double(grown) / 1024;
    state.counters["file_KB"] = double(QFileInfo(path).size()) / 1024;
    state.counters["refused"] = refused ? 1 : 0;
}

void BM_TinyCells(benchmark::State &state) { readFile(state, "tiny-cells.xlsx", true); }
void BM_SharedStrings(benchmark::State &state) { readFile(state, "shared-strings.xlsx", true); }
void BM_MillionRows(benchmark::State &state) { readFile(state, "million-rows.xlsx", true); }
void BM_TinyCellsUnderSizeLimit(benchmark::State &state) { readFile(state, "tiny-cells-40mb.xlsx", true); }
void BM_StringsUnderSizeLimit(benchmark::State &state) { readFile(state, "strings-1m.xlsx", true); }
void BM_RowsUnderSizeLimit(benchmark::State &state) { readFile(state, "rows-400k.xlsx", true); }
void BM_Results2000Import(benchmark::State &state) { readFile(state, "results-2000.xlsx", true); }
void BM_Results2000Whole(benchmark::State &state) { readFile(state, "results-2000.xlsx", false); }

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    QTemporaryDir dir;
    s_dir = &dir;
    makeFiles(); // the files are made before anything is measured, and their buffers let go
    Bench::add("BM_TinyCells", BM_TinyCells, 1.0, 3);
    Bench::add("BM_SharedStrings", BM_SharedStrings, 1.0, 3);
    Bench::add("BM_MillionRows", BM_MillionRows, 1.0, 3);
    Bench::add("BM_TinyCellsUnderSizeLimit", BM_TinyCellsUnderSizeLimit, 1.0, 3);
    Bench::add("BM_StringsUnderSizeLimit", BM_StringsUnderSizeLimit, 1.0, 3);
    Bench::add("BM_RowsUnderSizeLimit", BM_RowsUnderSizeLimit, 1.0, 3);
    Bench::add("BM_Results2000Import", BM_Results2000Import);
    Bench::add("BM_Results2000Whole", BM_Results2000Whole);
    Bench::run(argc, argv);
    Bench::bound("peak resident memory over every hostile workbook and the real results file", Bench::peakMb(), 100.0, "MB");
    return Bench::exitCode();
}
