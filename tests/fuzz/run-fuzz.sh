#!/bin/sh
# The workbook reader under libFuzzer, in two steps, so that a test's time is spent fuzzing and
# never compiling on a busy machine:
#   run-fuzz.sh build <clang++> <source tree> <work folder>   the fuzzer and its seeds (at build time)
#   run-fuzz.sh run <work folder> [seconds]                    fuzz for a while (the test)
set -eu
MODE=$1
shift
if [ "$MODE" = run ]; then
    WORK=$1
    SECONDS_TO_RUN=${2:-30}
    mkdir -p "$WORK/corpus"
    # Leak checking stays on; Qt's one-time allocations are not leaks of a run.
    exec env ASAN_OPTIONS=detect_leaks=1 "$WORK/fuzz_xlsxreader" -max_total_time="$SECONDS_TO_RUN" \
        -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$WORK/" "$WORK/corpus" "$WORK/seeds"
fi
CXX=$1
SRC=$2
WORK=$3

mkdir -p "$WORK/corpus" "$WORK/seeds"
QT_FLAGS=$(pkg-config --cflags Qt6Core)
QT_LIBS=$(pkg-config --libs Qt6Core)
ZIP_FLAGS=$(pkg-config --cflags --libs libzip)
XLSX_FLAGS=$(pkg-config --cflags --libs xlsxwriter)
COMMON="-std=c++20 -O1 -g -fPIC -DQT_NO_KEYWORDS -I$SRC/src $QT_FLAGS"
READER="$SRC/src/export/XlsxReader.cpp $SRC/src/export/SheetRange.cpp $SRC/src/export/CellStyle.cpp"

# The seeds are written by the workbook writer itself, without sanitizers.
"$CXX" $COMMON -I"$SRC/tests/support" -o "$WORK/make_seeds" "$SRC/tests/fuzz/make_seeds.cpp" $READER \
    "$SRC/src/export/Workbook.cpp" "$SRC/src/export/WriteErrors.cpp" "$SRC/src/core/AppEnvironment.cpp" \
    "$SRC/src/core/PrivateFiles.cpp" $QT_LIBS $ZIP_FLAGS $XLSX_FLAGS
"$WORK/make_seeds" "$WORK/seeds"

"$CXX" $COMMON -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -o "$WORK/fuzz_xlsxreader" "$SRC/tests/fuzz/fuzz_xlsxreader.cpp" $READER $QT_LIBS $ZIP_FLAGS
