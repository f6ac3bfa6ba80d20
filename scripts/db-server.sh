#!/usr/bin/env bash
# A MariaDB server of our own, on loopback, with its data in a folder we choose. Used by
# run.sh (the demo database) and by the test fixtures. The server is always stopped by the
# pid it wrote, never by name.
#
#   db-server.sh start DIR PORT        initialise DIR if needed, start, wait until it answers
#   db-server.sh stop DIR              stop the server of DIR and wait for it to end
#   db-server.sh user DIR JSON GRANT   (re)create the user olimp with the built-in password
#   db-server.sh load DIR DATABASE     create DATABASE afresh and load db/*.sql into it
#   db-server.sh test-start ENV JSON   a throwaway server on a free port, described in ENV
#   db-server.sh test-stop ENV         stop it and remove its folder
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
py=/usr/bin/python3
[ -x "$py" ] || py=python3

as_root() { mariadb --no-defaults --socket="$1/sock" -uroot "${@:2}"; }

start() {
    local dir=$1 port=$2
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ ! -d "$dir/data/mysql" ]; then
        mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$dir/data" --skip-test-db \
            --auth-root-authentication-method=socket --force >"$dir/install.log" 2>&1 \
            || { echo "mariadb-install-db failed, see $dir/install.log" >&2; exit 1; }
    fi
    rm -f "$dir/pid"
    # A simple command, so that $! is the server itself.
    mariadbd --no-defaults --user="$(id -un)" --datadir="$dir/data" --socket="$dir/sock" \
        --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/pid" --log-error="$dir/err.log" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --skip-log-bin --skip-name-resolve </dev/null >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1 300); do
        if mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1; then
            echo "$pid" >"$dir/server.pid"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "MariaDB did not start on port $port, see $dir/err.log:" >&2
            tail -n 5 "$dir/err.log" >&2 || true
            exit 1
        fi
        sleep 0.1
    done
    echo "MariaDB did not answer within 30 s, see $dir/err.log" >&2
    kill -TERM "$pid" 2>/dev/null || true
    exit 1
}

stop() {
    local dir=$1 pid
    [ -f "$dir/server.pid" ] || return 0
    pid=$(cat "$dir/server.pid")
    if kill -TERM "$pid" 2>/dev/null; then
        for _ in $(seq 1 300); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$dir/server.pid"
}

# The database password is built into the program obfuscated; the build writes the text and
# its key to db-connection.json.
password() {
    "$py" - "$1" <<'PY'
import json, sys
c = json.load(open(sys.argv[1], encoding="utf-8"))
print("".join(chr((ord(ch) - c["passwordKey"]) % 65536) for ch in c["passwordText"]))
PY
}

user() {
    local dir=$1 json=$2 grant=$3 pw
    pw=$(password "$json")
    pw=${pw//\\/\\\\}
    pw=${pw//\'/\\\'}
    as_root "$dir" <<SQL
CREATE OR REPLACE USER 'olimp'@'%' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON $grant TO 'olimp'@'%';
FLUSH PRIVILEGES;
SQL
}

load() {
    local dir=$1 db=$2
    as_root "$dir" -e "DROP DATABASE IF EXISTS \`$db\`; CREATE DATABASE \`$db\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"
    for f in schema procedures lookups demo; do
        as_root "$dir" "$db" <"$root/db/$f.sql"
    done
    # Each subsystem adds the demo rows its windows need in a file of its own, loaded in name order.
    for f in "$root"/db/demo-*.sql; do
        [ -e "$f" ] || continue
        as_root "$dir" "$db" <"$f"
    done
}

free_port() {
    "$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "${1:-}" in
    start) start "$2" "$3" ;;
    stop) stop "$2" ;;
    user) user "$2" "$3" "$4" ;;
    load) load "$2" "$3" ;;
    test-start)
        env=$2 json=$3
        [ -f "$env" ] && "$0" test-stop "$env"
        dir=$(mktemp -d "${TMPDIR:-/tmp}/kevran-test-db.XXXXXX")
        port=$(free_port)
        start "$dir" "$port"
        user "$dir" "$json" "\`olimp%\`.*"
        printf 'dir=%s\nport=%s\nsocket=%s\n' "$dir" "$port" "$dir/sock" >"$env"
        echo "MariaDB for the tests: 127.0.0.1:$port, data in $dir"
        ;;
    test-stop)
        env=$2
        [ -f "$env" ] || exit 0
        dir=$(sed -n 's/^dir=//p' "$env")
        if [ -n "$dir" ] && [ -d "$dir" ]; then
            stop "$dir"
            rm -rf "$dir"
        fi
        rm -f "$env"
        ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
esac
