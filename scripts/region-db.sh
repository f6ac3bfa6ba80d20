#!/usr/bin/env bash
# A MariaDB server holding a whole region beside the demo, for the scale measurements.
#
#   region-db.sh start DIR PORT [SCALE]   start the server of DIR on 127.0.0.1:PORT; on the
#                                         first start load two databases:
#                                           olimp_demo    the demo (db/*.sql), two schools
#                                           olimp_region  the demo plus the generated region
#                                         (db/tools/make-region.py, SCALE 1.0 = 1,000 schools,
#                                         300,000 pupils; 0.01 for a quick run)
#   region-db.sh stop DIR                 stop it (by the pid it wrote)
#
# Both databases get the coordinators' views (olimp_demo_school, olimp_region_school) and the
# demo coordinators' own accounts (olimp_region_101 and so on, passwords as in the README).
# The account olimp gets db/grants.sql on both databases, with the password built into the
# program (build-release/db-connection.json, or KEVRAN_DB_CONNECTION_JSON). The data stay in
# DIR, so the region is generated once; remove DIR to start afresh.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
db="$here/db-server.sh"

# A buffer pool that holds the region's hot part, as a centre's server would have, room for
# hundreds of coordinators, and temporary files of its own (not in a shared /tmp).
# Interleaved auto-increment locks (as a Galera node has them): the municipal application's
# INSERT ... SELECT otherwise holds a table-wide lock for the whole statement.
options="--innodb-buffer-pool-size=2G --max-connections=500 --innodb-log-file-size=512M --innodb-autoinc-lock-mode=2"

as_root() { mariadb --no-defaults --socket="$1/sock" -uroot "${@:2}"; }

case "${1:-}" in
    start)
        dir=$2 port=$3 scale=${4:-1.0}
        mkdir -p "$dir"
        dir=$(cd "$dir" && pwd)
        mkdir -p "$dir/tmp"
        export KEVRAN_DB_SERVER_OPTIONS="${KEVRAN_DB_SERVER_OPTIONS:-$options --tmpdir=$dir/tmp}"
        json=${KEVRAN_DB_CONNECTION_JSON:-$root/build-release/db-connection.json}
        [ -f "$json" ] || json=$root/build/db-connection.json
        [ -f "$json" ] || { echo "no db-connection.json: build the program first" >&2; exit 1; }
        "$db" start "$dir" "$port"
        if ! as_root "$dir" -Ne "SELECT 1 FROM information_schema.schemata WHERE schema_name='olimp_region'" | grep -q 1; then
            started=$(date +%s)
            "$db" load "$dir" olimp_demo
            # Tables with triggers cannot be renamed into another database: the coordinators'
            # views and triggers come after the rename.
            KEVRAN_DB_NO_SCHOOL=1 "$db" load "$dir" olimp_region_loading
            /usr/bin/python3 "$root/db/tools/make-region.py" -o "$dir/region-files" --scale "$scale"
            generated=$(date +%s)
            as_root "$dir" --local-infile=1 olimp_region_loading <"$dir/region-files/load.sql" >/dev/null
            # Renamed only when whole, so an interrupted load is redone on the next start.
            as_root "$dir" -e "CREATE DATABASE olimp_region CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"
            for t in $(as_root "$dir" -Ne "SELECT table_name FROM information_schema.tables WHERE table_schema='olimp_region_loading'"); do
                as_root "$dir" -e "RENAME TABLE olimp_region_loading.\`$t\` TO olimp_region.\`$t\`"
            done
            as_root "$dir" olimp_region <"$root/db/procedures.sql"
            as_root "$dir" -e "DROP DATABASE olimp_region_loading"
            "$db" school "$dir" olimp_region
            rm -rf "$dir/region-files"
            echo "region generated in $((generated - started)) s (demo databases included), loaded in $(( $(date +%s) - generated )) s"
        fi
        "$db" user "$dir" "$json" "olimp_demo.*"
        "$db" grants "$dir" olimp_region
        echo "region server: 127.0.0.1:$port, databases olimp_demo and olimp_region, data in $dir"
        ;;
    stop)
        "$db" stop "$2"
        ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
esac
