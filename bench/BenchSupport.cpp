/*
 * Holds the state every benchmark program shares and the helpers the baselines use. init() must
 * come before registration, because add() and repeat() read the quick flag when a benchmark is
 * registered. run() hands a Reporter to Google Benchmark, and the Reporter fills the per-name
 * times that ms(), figure() and bound() read afterwards; exitCode() reports any failure recorded
 * along the way. The rest are small helpers: reading /proc/self/status, a shared temporary folder,
 * a bare prepared statement, reading every field, and a libxlsxwriter workbook set up with the
 * exporter's looks that removes its file on close.
 */
#include "BenchSupport.h"

#include "data/AUnitDataSC.h"
#include "export/SheetExporter.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <set>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

bool s_quick = false;
bool s_filtered = false; // --benchmark_filter: a figure of benchmarks left out is no failure
bool s_failed = false;
// Times in milliseconds per iteration, keyed by the function name the library reports, which is
// the registered name.
std::map<std::string, double> s_ms;
std::set<std::string> s_cpuTimed; // benchmarks whose figure is the process's CPU time

// Prints as usual and keeps each benchmark's time per iteration; an error fails the program.
class Reporter : public benchmark::ConsoleReporter
{
public:
    // Colour is used only when stdout is a terminal.
    Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s stopped: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                s_failed = true;
                continue;
            }
            // One repetition: its time. Several: the best of them (the "min" aggregate).
            const std::string &name = run.run_name.function_name;
            // Names that addCpu registered take the CPU time; all others take the real time, which
            // is the manual time for addManual benchmarks.
            const double time = s_cpuTimed.count(name) ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            // Both a completed iteration run and the "min" aggregate write the same key, so
            // whichever is reported later wins.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                s_ms[name] = time;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                s_ms[name] = time;
        }
        // The base reporter still prints every run, errors included.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Removes "--quick" by compacting argv in place, with argv[0] kept. {"prog", "--quick",
// "--benchmark_filter=X"} becomes {"prog", "--benchmark_filter=X"}, with argc 2 and the filter
// flag set. The 18-character prefix match also catches the "=value" form.
void Bench::init(int &argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            s_quick = true;
            continue;
        }
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0)
            s_filtered = true;
        argv[kept++] = argv[i];
    }
    argc = kept;
    // argv[argc] exists by the C++ rules for main, so the shortened list stays null-terminated.
    argv[argc] = nullptr;
}

bool Bench::quick()
{
    return s_quick;
}

int Bench::size(int full, int small)
{
    return s_quick ? small : full;
}

namespace {

// Outside quick mode every benchmark is repeated and its best repetition counts: the machine
// is shared, and what others run meanwhile only ever adds time.
void repeat(benchmark::internal::Benchmark *b)
{
    if (s_quick)
        return;
    // The "min" statistic is the aggregate that Reporter keeps as the benchmark's figure.
    b->Repetitions(Bench::repetitions)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->DisplayAggregatesOnly(true);
}

} // namespace

namespace {

// An error the program raises in a benchmark (a statement that failed) stops that benchmark with
// its text instead of ending the program.
benchmark::internal::Benchmark *registerGuarded(const char *name, void (*function)(benchmark::State &))
{
    return benchmark::RegisterBenchmark(name, [function](benchmark::State &state) {
        try {
            // Only std::exception is caught. SkipWithError marks the run as errored, and Reporter
            // turns that into a failed exit code.
            function(state);
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
        }
    });
}

} // namespace

benchmark::internal::Benchmark *Bench::add(const char *name, void (*function)(benchmark::State &), double minSeconds,
                                           int iterations)
{
    benchmark::internal::Benchmark *b = registerGuarded(name, function);
    // Real time is set even for addCpu; Reporter picks the CPU time by name instead.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    // Quick mode wins over an explicit count, and an explicit count wins over minSeconds.
    if (s_quick)
        b->Iterations(1);
    else if (iterations > 0)
        b->Iterations(iterations);
    else
        b->MinTime(minSeconds);
    repeat(b);
    return b;
}

benchmark::internal::Benchmark *Bench::addCpu(const char *name, void (*function)(benchmark::State &), double minSeconds)
{
    // The name is recorded before registering, so it is known whenever its runs are reported.
    s_cpuTimed.insert(name);
    return add(name, function, minSeconds);
}

benchmark::internal::Benchmark *Bench::addManual(const char *name, void (*function)(benchmark::State &), int iterations)
{
    benchmark::internal::Benchmark *b = registerGuarded(name, function);
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(s_quick ? 1 : iterations);
    repeat(b);
    return b;
}

void Bench::run(int &argc, char **argv)
{
    // The repetitions of ours and of the baseline are interleaved in random order, so a burst of
    // load on the shared machine falls on both alike rather than on one of them.
    std::vector<char *> arguments(argv, argv + argc);
    // A static array gives Initialize a writable char pointer that outlives the call.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!s_quick)
        arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    // The null terminator is appended after count is taken, so it is not counted as an argument.
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    // An argument the library does not know fails the program, and nothing runs.
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        s_failed = true;
        return;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

double Bench::ms(const std::string &name)
{
    const auto found = s_ms.find(name);
    return found == s_ms.end() ? 0.0 : found->second;
}

void Bench::fail(const char *text)
{
    std::fprintf(stderr, "%s\n", text);
    s_failed = true;
}

void Bench::figure(const char *what, double ours, double baseline, double goal, const char *unit)
{
    // A filtered run where both times are 0 means the pair was left out, so nothing is printed. A
    // single missing time still fails.
    if (s_filtered && ours <= 0 && baseline <= 0)
        return;
    if (ours <= 0 || baseline <= 0) {
        std::fprintf(stderr, "%s: no figure (ours %.2f, baseline %.2f)\n", what, ours, baseline);
        s_failed = true;
        return;
    }
    // The ratio is ours over baseline: 13 ms against 10 ms prints 1.30. The goal is printed but
    // not compared here.
    std::printf("%s: ours %.2f %s, baseline %.2f %s, ratio %.2f (goal <= %.2f)\n", what, ours, unit, baseline, unit,
                ours / baseline, goal);
    std::fflush(stdout);
}

void Bench::bound(const char *what, double ours, double goal, const char *unit)
{
    if (s_filtered && ours <= 0)
        return;
    if (ours <= 0) {
        std::fprintf(stderr, "%s: no figure\n", what);
        s_failed = true;
        return;
    }
    std::printf("%s: ours %.1f %s (goal <= %.1f %s)\n", what, ours, unit, goal, unit);
    std::fflush(stdout);
}

int Bench::exitCode()
{
    return s_failed ? 1 : 0;
}

double Bench::peakMb()
{
    // The kB figure is divided by 1024: 204800 kB gives 200.0 MB.
    return double(statusKb("VmHWM:")) / 1024.0;
}

long Bench::statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

QTemporaryDir &Bench::workDir()
{
    // Created on the first call and removed when the static is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

bool Bench::saveAndRemove(SheetExporter &exporter)
{
    QString path;
    const bool saved = exporter.save(&path);
    // The file is removed whether or not it was saved.
    QFile::remove(path);
    return saved;
}

Bench::BareStatement::BareStatement(TDataSC &dataModule, const QString &name)
    : m_dataModule(dataModule)
    , m_text(dataModule.catalogue().lines(name).join(QLatin1Char('\n')))
{
}

QSqlQuery Bench::BareStatement::run(const QVariantMap &values) const
{
    QSqlQuery query(m_dataModule.database());
    query.prepare(m_text);
    // Each map key is passed to bindValue as it stands.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        query.bindValue(value.key(), value.value());
    // The exec result is not checked here; the caller reads any error from the returned query.
    query.exec();
    return query;
}

int Bench::readEveryField(QSqlQuery &query, const std::function<void(const QSqlQuery &)> &eachRow)
{
    int rows = 0;
    // The field count is taken once, from the record before the first row.
    const int fields = query.record().count();
    while (query.next()) {
        for (int i = 0; i < fields; ++i)
            benchmark::DoNotOptimize(query.value(i));
        if (eachRow)
            eachRow(query);
        ++rows;
    }
    return rows;
}

Bench::LibraryWorkbook::LibraryWorkbook(const QString &path)
    : m_path(QFile::encodeName(path))
{
    m_book = workbook_new(m_path.constData());
    m_sheet = workbook_add_worksheet(m_book, "Лист1");
    m_heading = workbook_add_format(m_book);
    format_set_bold(m_heading);
    format_set_text_wrap(m_heading);
    format_set_align(m_heading, LXW_ALIGN_CENTER);
    format_set_align(m_heading, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(m_heading, LXW_BORDER_THIN);
}

Bench::LibraryWorkbook::~LibraryWorkbook()
{
    // close() sets m_book to null, so a workbook already closed is not closed twice.
    if (m_book)
        close();
}

lxw_format *Bench::LibraryWorkbook::dataLook(bool centred, int fillRgb)
{
    lxw_format *look = workbook_add_format(m_book);
    format_set_text_wrap(look);
    format_set_align(look, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(look, LXW_BORDER_THIN);
    if (centred)
        format_set_align(look, LXW_ALIGN_CENTER);
    if (fillRgb >= 0) {
        format_set_pattern(look, LXW_PATTERN_SOLID);
        format_set_bg_color(look, lxw_color_t(fillRgb));
    }
    return look;
}

void Bench::LibraryWorkbook::mergeTitles(const QStringList &titles, int lastColumn)
{
    // Title r goes in row r, merged from column 0 to lastColumn.
    for (int r = 0; r < titles.size(); ++r)
        worksheet_merge_range(m_sheet, lxw_row_t(r), 0, lxw_row_t(r), lxw_col_t(lastColumn),
                              titles.at(r).toUtf8().constData(), m_heading);
}

bool Bench::LibraryWorkbook::close()
{
    // Row 4, column 0, zero-based, is selected.
    worksheet_set_selection(m_sheet, 4, 0, 4, 0);
    const bool written = workbook_close(m_book) == LXW_NO_ERROR;
    // workbook_close frees the workbook whatever it returns, so the pointer is cleared either way.
    m_book = nullptr;
    // The file is removed, so each iteration writes a new one.
    std::remove(m_path.constData());
    return written;
}
