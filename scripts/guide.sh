#!/usr/bin/env bash
# Makes the user instruction: a MariaDB server of its own on a free loopback port with the demo
# data, on which the guide tool signs in as the demo coordinator and takes a picture of every
# window, then writes the page and the PDF. The server is stopped by its pid whatever happens.
#
#   scripts/guide.sh TOOL DB-CONNECTION.JSON SOURCES-DIR OUT-DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$1 json=$2 sources=$3 out=$4

env=$(mktemp -u "${TMPDIR:-/tmp}/kevran-guide-db.XXXXXX")
trap '"$here/db-server.sh" test-stop "$env"' EXIT
"$here/db-server.sh" test-start "$env" "$json" >/dev/null
dir=$(sed -n 's/^dir=//p' "$env")
port=$(sed -n 's/^port=//p' "$env")
"$here/db-server.sh" load "$dir" olimp_guide

mkdir -p "$out"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$tool" --port "$port" --database olimp_guide \
    --ca "$dir/tls/ca.pem" --sources "$sources" --out "$out" 2>"$out/guide.log" \
    || { cat "$out/guide.log" >&2; exit 1; }
