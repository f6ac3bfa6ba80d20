#!/usr/bin/env bash
# The centre's file server on loopback: diploma templates, help pages, the user instruction and
# methodology materials, made by the program's own content tool. Stopped by its pid only.
#
#   file-server.sh start DIR HOST PORT TOOL   make DIR/www with TOOL if missing, serve it, wait until it answers
#   file-server.sh stop DIR                   stop the server of DIR and wait for it to end
#   file-server.sh test-start ENV TOOL        a throwaway server on a free port, described in ENV
#   file-server.sh test-stop ENV              stop it and remove its folder
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# The methodology files the demo database names.
materials() {
    "$py" - "$root"/db/demo*.sql <<'PY'
import re, sys
names = set()
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    for block in re.findall(r"INSERT INTO `tav_methodology`.*?;", text, re.S):
        names.update(re.findall(r"'([^'/\\]+\.(?:pdf|docx?|zip|rar|xlsx?))'", block))
print("\n".join(sorted(names)))
PY
}

content() {
    local dir=$1 tool=$2
    # Made again when the tool is newer (it carries the user instruction, which changes with the program).
    if [ ! -f "$dir/www/.made" ] || [ "$tool" -nt "$dir/www/.made" ]; then
        mkdir -p "$dir/www"
        mapfile -t names < <(materials)
        QT_QPA_PLATFORM=offscreen "$tool" "$dir/www" "${names[@]}" 2>/dev/null \
            || { echo "the file server's content could not be made in $dir/www" >&2; exit 1; }
        touch "$dir/www/.made"
    fi
}

start() {
    local dir=$1 host=$2 port=$3 tool=$4
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    content "$dir" "$tool"
    rm -f "$dir/server.pid"
    "$py" "$here/file-server.py" --root "$dir/www" --host "$host" --port "$port" --log "$dir/requests.log" \
        </dev/null >"$dir/server.log" 2>&1 &
    local pid=$!
    for _ in $(seq 1 600); do
        if "$py" -c 'import socket,sys; socket.create_connection((sys.argv[1], int(sys.argv[2])), 0.2).close()' \
            "$host" "$port" 2>/dev/null; then
            echo "$pid" >"$dir/server.pid"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the file server did not start on $host:$port, see $dir/server.log:" >&2
            tail -n 5 "$dir/server.log" >&2 || true
            exit 1
        fi
        sleep 0.1
    done
    echo "the file server did not answer on $host:$port within 60 s" >&2
    kill -TERM "$pid" 2>/dev/null || true
    exit 1
}

stop() {
    local dir=$1 pid
    [ -f "$dir/server.pid" ] || return 0
    pid=$(cat "$dir/server.pid")
    if kill -TERM "$pid" 2>/dev/null; then
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$dir/server.pid"
}

free_port() { "$py" "$here/free_port.py"; }

case "${1:-}" in
    start) start "$2" "$3" "$4" "$5" ;;
    stop) stop "$2" ;;
    test-start)
        env=$2 tool=$3
        [ -f "$env" ] && "$0" test-stop "$env"
        dir=$(mktemp -d "${TMPDIR:-/tmp}/kevran-test-files.XXXXXX")
        port=$(free_port)
        start "$dir" 127.0.0.1 "$port" "$tool"
        printf 'dir=%s\nport=%s\nroot=%s\nlog=%s\n' "$dir" "$port" "$dir/www" "$dir/requests.log" >"$env"
        echo "File server for the tests: 127.0.0.1:$port, files in $dir/www"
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
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
esac
