#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// What every benchmark program shares: the quick mode, registering a benchmark so that the
// quick mode runs it once, running them with their times kept, and the figure lines.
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

} // namespace Bench
