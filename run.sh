#!/usr/bin/env bash
# Builds the program and runs it on a demo database of its own: a MariaDB server on
# 127.0.0.1 at the port of the built-in Internet profile, with its data in .demo-db/.
# The demo data is loaded on the first run only; what you enter survives the next run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Нет графического дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): запустите ./run.sh в графическом сеансе."
    exit 1
fi

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

json=build-release/db-connection.json
port=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["internetPort"])' "$json")
dir=.demo-db
scripts/db-server.sh start "$dir" "$port"
trap 'scripts/db-server.sh stop "$dir"' EXIT
# The program checks the server's certificate; the demo server's is signed by an authority of its
# own, made on its first start, which this build trusts.
cmake -S . -B build-release -DKEVRAN_DB_TLS_CA_FILE="$PWD/$dir/tls/ca.pem" >/dev/null
cmake --build build-release --parallel 2 --target kevran-arm
if [ ! -f "$dir/loaded" ]; then
    echo "Загружается демонстрационная база данных..."
    # The tables in olimp, the coordinators' views in olimp_school, the sign-in account and the
    # demo coordinators' own accounts (README: demo accounts); no shared account.
    scripts/db-server.sh load "$dir" olimp
    touch "$dir/loaded"
fi

# The centre's file server (diploma templates, help, instruction, methodology materials) on the
# Internet profile's host and file-server port; its content is drawn once into .demo-files/.
cmake --build build-release --parallel 2 --target kevran-fileserver-content
files_host=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["internetHost"])' "$json")
files_port=$(sed -n 's/^KEVRAN_FILE_SERVER_PORT:[A-Z]*=//p' build-release/CMakeCache.txt)
scripts/file-server.sh start .demo-files "$files_host" "${files_port:-17002}" build-release/src/kevran-fileserver-content
trap "scripts/file-server.sh stop .demo-files; $(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT$//")" EXIT

build-release/src/kevran-arm
