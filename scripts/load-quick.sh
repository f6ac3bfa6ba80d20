#!/usr/bin/env bash
# The load driver in its quick mode, as a test: a small generated region (scale 0.01) on a
# server of its own on a free loopback port, a few coordinators for a few seconds; fails when
# any action fails with an error.
#
#   load-quick.sh LOAD_DRIVER DB_CONNECTION_JSON
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
driver=$1
export KEVRAN_DB_CONNECTION_JSON=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kevran-load.XXXXXX")
trap '"$here/region-db.sh" stop "$work/db" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
port=$(/usr/bin/python3 "$here/free_port.py")
mkdir -p "$work/db/tmp"
export KEVRAN_DB_SERVER_OPTIONS="--innodb-buffer-pool-size=128M --max-connections=100 --innodb-autoinc-lock-mode=2 --tmpdir=$work/db/tmp"
"$here/region-db.sh" start "$work/db" "$port" 0.01 >/dev/null
"$driver" --port "$port" --quick
