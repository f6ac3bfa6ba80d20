#!/usr/bin/env bash
# Runs the whole test suite N times (default 10), each time as ./test.sh runs it (ctest in
# parallel mode), and lists every test that failed in any run with the runs it failed in.
# Each run's output is kept in build/repeat-logs/ for a look at a failure.
# Not part of ./test.sh: it is how we check that the suite passes every time.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs=${1:-10}
case $runs in
    '' | *[!0-9]* | 0) echo "usage: scripts/repeat-tests.sh [N>0]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --parallel 2

logs=build/repeat-logs
rm -rf "$logs"
mkdir -p "$logs"
declare -A failedIn=()
for ((run = 1; run <= runs; run++)); do
    rm -f build/Testing/Temporary/LastTestsFailed.log
    start=$SECONDS
    if (cd build && ctest --output-on-failure --parallel 2 --timeout 600) >"$logs/run-$run.log" 2>&1; then
        echo "run $run of $runs: passed ($((SECONDS - start)) s)"
    else
        failed=$(sed -n 's/^[0-9]*://p' build/Testing/Temporary/LastTestsFailed.log 2>/dev/null | tr '\n' ' ')
        echo "run $run of $runs: FAILED ${failed:-(see $logs/run-$run.log)} ($((SECONDS - start)) s)"
        for name in ${failed:-unknown}; do
            failedIn[$name]="${failedIn[$name]:-}$run "
        done
    fi
done

echo
if [ ${#failedIn[@]} -eq 0 ]; then
    echo "no test failed in $runs runs"
    exit 0
fi
echo "tests that failed (name: runs):"
for name in "${!failedIn[@]}"; do
    echo "  $name: ${failedIn[$name]}"
done
exit 1
