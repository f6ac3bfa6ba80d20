// The workbook reader against files made to exhaust it, and against a real results file:
//  - 256 MB of tiny cells packed into a few hundred kilobytes;
//  - 16 million one-letter shared strings, as small packed;
//  - a list of 1,000,000 pupils;
//  - a results file of 2,000 pupils as the program's own export writes it;
//  - and the same three kinds kept under the size limits (40 MB of tiny cells, a million
//    strings, 400,000 pupils), which the reader refuses by count while it parses them;
//  - markup that costs a parser more than its bytes: shared strings that repeat an entity of
//    4,000 letters (a couple of kilobytes packed), 5 million elements never closed, 100,000
//    attributes on one element, 200,000 <col> ranges over the whole sheet (and 16,384 of
//    them, which are read), a 40 MB attribute value, 23 MB of shared strings of 20,000
//    letters each, 47 MB of empty elements the reader has no use for (read whole), and
//    15,000 namespace prefixes in force over 40 MB of elements that use one.
// Each is read the way the score import reads it (two columns down to the first empty name)
// and, where the whole sheet costs more or the real file, also whole. Counters: peak resident
// memory of the process during the read (peak_MB) and its growth over the memory before it
// (grown_MB, with freed memory given back to the system first), the packed size, and whether
// the file was refused. Times are the process's CPU time: the reading is one thread's work, and
// the wall clock of the shared machine measures mostly the others. Goal: every hostile file
// refused or read within 1 s, the read growing the process by under 64 MB; the real one read
// as before.

#include "BenchSupport.h"
#include "HostileWorkbooks.h"
#include "export/Workbook.h"
#include "export/XlsxReader.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <malloc.h>

namespace {

QTemporaryDir *s_dir = nullptr;
double s_worstGrownMb = 0; // over the hostile files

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
    HostileWorkbooks::entityExpansion(pathOf("entity.xlsx"));
    HostileWorkbooks::deepNesting(pathOf("deep.xlsx"), 5 * 1000 * 1000);
    HostileWorkbooks::manyAttributes(pathOf("attributes.xlsx"), 100 * 1000);
    HostileWorkbooks::manyColumnRanges(pathOf("columns-200k.xlsx"), 200 * 1000);
    HostileWorkbooks::manyColumnRanges(pathOf("columns-16384.xlsx"), 16384);
    HostileWorkbooks::longAttribute(pathOf("attribute-40mb.xlsx"), 40);
    HostileWorkbooks::longStrings(pathOf("long-strings.xlsx"), 1150, 20000);
    HostileWorkbooks::ignoredElements(pathOf("ignored-elements.xlsx"), 47);
    HostileWorkbooks::manyNamespaces(pathOf("namespaces.xlsx"), 250, 60, 40);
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

void readFile(benchmark::State &state, const char *name, bool import, bool hostile = true)
{
    const QString path = pathOf(name);
    bool refused = false;
    long peak = 0;
    long grown = 0;
    for (auto _ : state) {
        // Memory freed before (the files made, the last read) goes back to the system, so that
        // a read that reuses it shows as growth too.
        malloc_trim(0);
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
    if (hostile)
        s_worstGrownMb = qMax(s_worstGrownMb, double(grown) / 1024);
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
void BM_EntityExpansion(benchmark::State &state) { readFile(state, "entity.xlsx", true); }
void BM_DeepNesting(benchmark::State &state) { readFile(state, "deep.xlsx", true); }
void BM_ManyAttributes(benchmark::State &state) { readFile(state, "attributes.xlsx", true); }
void BM_ColumnRangesWhole(benchmark::State &state) { readFile(state, "columns-200k.xlsx", false); }
void BM_ColumnRangesUnderLimitWhole(benchmark::State &state) { readFile(state, "columns-16384.xlsx", false); }
void BM_LongAttribute(benchmark::State &state) { readFile(state, "attribute-40mb.xlsx", true); }
void BM_LongStrings(benchmark::State &state) { readFile(state, "long-strings.xlsx", true); }
void BM_IgnoredElements(benchmark::State &state) { readFile(state, "ignored-elements.xlsx", false); }
void BM_Namespaces(benchmark::State &state) { readFile(state, "namespaces.xlsx", false); }
void BM_Results2000Import(benchmark::State &state) { readFile(state, "results-2000.xlsx", true, false); }
void BM_Results2000Whole(benchmark::State &state) { readFile(state, "results-2000.xlsx", false, false); }

const char *const hostileBenchmarks[] = {
    "BM_TinyCells", "BM_SharedStrings", "BM_MillionRows", "BM_TinyCellsUnderSizeLimit", "BM_StringsUnderSizeLimit",
    "BM_RowsUnderSizeLimit", "BM_EntityExpansion", "BM_DeepNesting", "BM_ManyAttributes", "BM_ColumnRangesWhole",
    "BM_ColumnRangesUnderLimitWhole", "BM_LongAttribute", "BM_LongStrings", "BM_IgnoredElements", "BM_Namespaces",
};

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    QTemporaryDir dir;
    s_dir = &dir;
    makeFiles(); // the files are made before anything is measured, and their buffers let go
    Bench::addCpu("BM_TinyCells", BM_TinyCells, 0.5);
    Bench::addCpu("BM_SharedStrings", BM_SharedStrings, 0.5);
    Bench::addCpu("BM_MillionRows", BM_MillionRows, 0.5);
    Bench::addCpu("BM_TinyCellsUnderSizeLimit", BM_TinyCellsUnderSizeLimit, 0.5);
    Bench::addCpu("BM_StringsUnderSizeLimit", BM_StringsUnderSizeLimit, 0.5);
    Bench::addCpu("BM_RowsUnderSizeLimit", BM_RowsUnderSizeLimit, 0.5);
    Bench::addCpu("BM_EntityExpansion", BM_EntityExpansion, 0.5);
    Bench::addCpu("BM_DeepNesting", BM_DeepNesting, 0.5);
    Bench::addCpu("BM_ManyAttributes", BM_ManyAttributes, 0.5);
    Bench::addCpu("BM_ColumnRangesWhole", BM_ColumnRangesWhole, 0.5);
    Bench::addCpu("BM_ColumnRangesUnderLimitWhole", BM_ColumnRangesUnderLimitWhole, 0.5);
    Bench::addCpu("BM_LongAttribute", BM_LongAttribute, 0.5);
    Bench::addCpu("BM_LongStrings", BM_LongStrings, 0.5);
    Bench::addCpu("BM_IgnoredElements", BM_IgnoredElements, 0.5);
    Bench::addCpu("BM_Namespaces", BM_Namespaces, 0.5);
    Bench::add("BM_Results2000Import", BM_Results2000Import);
    Bench::add("BM_Results2000Whole", BM_Results2000Whole);
    Bench::run(argc, argv);
    double slowest = 0;
    for (const char *name : hostileBenchmarks)
        slowest = qMax(slowest, Bench::ms(name));
    Bench::bound("slowest hostile workbook, refused or read", slowest, 1000.0, "ms");
    Bench::bound("most memory a hostile workbook's read added to the process", s_worstGrownMb, 64.0, "MB");
    return Bench::exitCode();
}
