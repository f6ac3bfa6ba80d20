#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <string>

class SheetExporter;
class TDataSC;

// What every benchmark program shares: the quick mode, registering a benchmark so that the
// quick mode runs it once, running them with their times kept, and the figure lines; and the
// pieces the baselines are made of (a named statement run bare, every field read, libxlsxwriter
// writing with the exporter's looks), so that each is written once. What needs a server of the
// benchmark's own is in BenchDatabase.h.
//
// A figure line has one form, which scripts/bench.sh reads back into its table:
//   <what>: ours <t> ms, baseline <t> ms, ratio <r> (goal <= <g>)
// (MB instead of ms for memory; "<what>: ours <m> MB (goal <= <g> MB)" for a bound of its own).
//
// The program's exit code says whether it could run: 1 when a benchmark stopped with an error
// or a figure could not be computed, so a test running every program in quick mode fails then.
namespace Bench {

// Takes "--quick" out of the arguments: the smallest sizes and one iteration of each benchmark,
// to prove the program runs; its times mean nothing.
void init(int &argc, char **argv);
bool quick();
// The full size, or the small one in quick mode.
int size(int full, int small);

// Outside quick mode each benchmark runs this many times; its figure is the best of them.
constexpr int repetitions = 3;

// Registers a benchmark measured in milliseconds of real time. In quick mode it runs exactly
// once; otherwise for at least minSeconds, or exactly `iterations` times when that is given.
benchmark::internal::Benchmark *add(const char *name, void (*function)(benchmark::State &), double minSeconds = 1.0,
                                    int iterations = 0);
// The same, with the process's CPU time as its figure: for work done wholly in this process on
// one thread (hashing, writing a workbook), where the wall clock of a shared machine measures
// mostly the others.
benchmark::internal::Benchmark *addCpu(const char *name, void (*function)(benchmark::State &), double minSeconds = 1.0);
// The same for a benchmark that times its iterations itself (SetIterationTime).
benchmark::internal::Benchmark *addManual(const char *name, void (*function)(benchmark::State &), int iterations);

// Runs what was registered (honouring --benchmark_filter and the other options) and keeps each
// benchmark's real time per iteration in milliseconds (or the manual time, where it is used).
void run(int &argc, char **argv);
// The time of a benchmark by its registered name; 0 when it did not run.
double ms(const std::string &name);

// A failure that makes the program exit with 1 (printed to stderr).
void fail(const char *text);
// Prints a figure line; a missing time (0) is a failure.
void figure(const char *what, double ours, double baseline, double goal, const char *unit = "ms");
// Prints "<what>: ours <v> <unit> (goal <= <g> <unit>)".
void bound(const char *what, double ours, double goal, const char *unit);
// The exit code of the program.
int exitCode();

// Peak resident memory of this process so far, in MB.
double peakMb();
// A line of /proc/self/status in kB ("VmRSS:" now, "VmHWM:" the peak); 0 when it cannot be read.
long statusKb(const char *field);

// A temporary folder of the program's own for what its benchmarks write; removed at exit.
QTemporaryDir &workDir();

// Saves the sheet the exporter built, as the program does, and removes the file again, so that
// every iteration writes a new one; false when it could not be saved.
bool saveAndRemove(SheetExporter &exporter);

// A named statement run bare, as the least a program running it does: its text as the catalogue
// holds it, prepared on the program's connection, the values bound by placeholder (":schoolID"),
// executed.
class BareStatement
{
public:
    BareStatement(TDataSC &dataModule, const QString &name);
    // The query on its rows (or with its error).
    QSqlQuery run(const QVariantMap &values) const;

private:
    TDataSC &m_dataModule;
    QString m_text;
};

// Reads every field of every row of a statement that has run, as the least a program reading
// them does; `eachRow` then sees each row. Returns the number of rows.
int readEveryField(QSqlQuery &query, const std::function<void(const QSqlQuery &)> &eachRow = {});

// The baseline of a workbook comparison: libxlsxwriter writing straight into a file, with the
// looks the program's exporter gives its cells. The workbook has one sheet "Лист1" and the
// heading look (bold, wrapped, centred both ways, thin borders).
class LibraryWorkbook
{
public:
    explicit LibraryWorkbook(const QString &path);
    ~LibraryWorkbook();
    LibraryWorkbook(const LibraryWorkbook &) = delete;
    LibraryWorkbook &operator=(const LibraryWorkbook &) = delete;

    lxw_workbook *book() const { return m_book; }
    lxw_worksheet *sheet() const { return m_sheet; }
    lxw_format *heading() const { return m_heading; }
    // The look of a data cell: wrapped, at the top, thin borders; centred, and filled with a
    // solid colour (red-green-blue) when one is given.
    lxw_format *dataLook(bool centred = false, int fillRgb = -1);
    // Title rows merged over the columns 0 to lastColumn, one a row from the top, as headings.
    void mergeTitles(const QStringList &titles, int lastColumn);
    // Selects the first data row as the exporter does, writes the file and removes it; false
    // when the library could not write it.
    bool close();

private:
    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_heading = nullptr;
};

} // namespace Bench
