#!/usr/bin/env bash
# Builds everything and runs every test. The tests start their own MariaDB server on a free
# loopback port (a CTest fixture) and stop it by its pid when they are done.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --parallel 2
cd build
ctest --output-on-failure --parallel 2 --timeout 600
