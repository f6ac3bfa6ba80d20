#!/usr/bin/env bash
# Builds the benchmarks in Release (build-release/), runs every one of them and prints one table:
# benchmark, what it measures, our time, the baseline's time, ratio, goal, met. Each program
# repeats every benchmark and keeps its best repetition (the machine is shared: what others run
# meanwhile only ever adds time); with --runs N each program runs N times and the table keeps
# the best time of ours and of the baseline over the runs.
#
#   scripts/bench.sh [--runs N] [--quick] [--only bench_x] [--table FILE]
#
# --quick runs each program once in its quick mode (the smallest sizes, one iteration): it only
# shows that every benchmark runs. The table is also written to build-release/bench-table.md.
# Exit code 1 when a benchmark could not run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs=1 quick= only= table=build-release/bench-table.md
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --quick) quick=--quick runs=1; shift ;;
        --only) only=$2; shift 2 ;;
        --table) table=$2; shift 2 ;;
        *) sed -n '2,11p' "$0" >&2; exit 2 ;;
    esac
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
# bench_scale measures against a generated region of its own (see the README): run it by hand.
programs=$(ninja -C build-release -t targets all | sed -n 's/^\(bench_[a-z0-9_]*\): phony$/\1/p' | grep -v _autogen \
    | grep -vx bench_scale | sort -u)
[ -n "$only" ] && programs=$only
# shellcheck disable=SC2086
cmake --build build-release --parallel 2 --target $programs

out=$(mktemp -d "${TMPDIR:-/tmp}/kevran-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT
failed=0
for program in $programs; do
    for run in $(seq 1 "$runs"); do
        echo "== $program, run $run of $runs" >&2
        if ! QT_QPA_PLATFORM=offscreen "build-release/bench/$program" $quick >"$out/$program.$run.log" 2>"$out/$program.$run.err"; then
            echo "$program could not run:" >&2
            tail -n 20 "$out/$program.$run.err" >&2
            failed=1
        fi
        grep -E ': ours [0-9.]+ (ms|MB)' "$out/$program.$run.log" >&2 || true
    done
done

py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" - "$out" "$runs" "$quick" $programs <<'PY' | tee "$table"
import re, sys, glob, os
out, runs, quick, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
ratio = re.compile(r'^(.*): ours ([0-9.]+) (ms|MB), baseline ([0-9.]+) (?:ms|MB), ratio [0-9.]+ \(goal <= ([0-9.]+)\)$')
bound = re.compile(r'^(.*): ours ([0-9.]+) (ms|MB) \(goal <= ([0-9.]+) (?:ms|MB)\)$')
print("| benchmark | what it measures | ours | baseline | ratio | goal | met |")
print("|---|---|---|---|---|---|---|")
for program in programs:
    figures = {}  # what -> [ours, baseline or None, unit, goal]
    for run in range(1, runs + 1):
        path = os.path.join(out, f"{program}.{run}.log")
        if not os.path.exists(path):
            continue
        for line in open(path, encoding="utf-8", errors="replace"):
            line = line.rstrip("\n")
            m = ratio.match(line)
            if m:
                what, ours, unit, base, goal = m.group(1), float(m.group(2)), m.group(3), float(m.group(4)), float(m.group(5))
                f = figures.setdefault(what, [ours, base, unit, goal])
                f[0], f[1] = min(f[0], ours), min(f[1], base)
                continue
            m = bound.match(line)
            if m:
                what, ours, unit, goal = m.group(1), float(m.group(2)), m.group(3), float(m.group(4))
                f = figures.setdefault(what, [ours, None, unit, goal])
                f[0] = min(f[0], ours)
    if not figures:
        print(f"| {program} | (no figure: the program did not run) | | | | | no |")
    for what, (ours, base, unit, goal) in figures.items():
        if base is None:
            met = "yes" if ours <= goal else "no"
            if quick:
                met = "(quick)"
            print(f"| {program} | {what} | {ours:.1f} {unit} | | | < {goal:g} {unit} | {met} |")
        else:
            r = ours / base
            met = "yes" if r <= goal else "no"
            if quick:
                met = "(quick)"
            print(f"| {program} | {what} | {ours:.1f} {unit} | {base:.1f} {unit} | {r:.2f} | <= {goal:g} | {met} |")
PY
exit $failed
