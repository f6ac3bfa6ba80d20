#!/usr/bin/env bash
# A MariaDB server of our own, on loopback, with its data in a folder we choose. Used by
# run.sh (the demo database) and by the test fixtures. The server is always stopped by the
# pid it wrote, never by name.
#
#   db-server.sh start DIR PORT        initialise DIR if needed, start, wait until it answers
#   db-server.sh stop DIR              stop the server of DIR and wait for it to end
#   db-server.sh user DIR JSON GRANT   (re)create the user olimp with the built-in password and
#                                      give it db/grants.sql on the database of GRANT ("olimp.*")
#   db-server.sh load DIR DATABASE     create DATABASE afresh, load db/*.sql, apply db/grants.sql
#   db-server.sh grants DIR DATABASE   apply db/grants.sql to DATABASE
#   db-server.sh school DIR DATABASE   add the coordinators' views database DATABASE_school,
#                                      its routines, the sign-in account and the demo accounts
#   db-server.sh test-start ENV JSON   a throwaway server on a free port, described in ENV
#   db-server.sh test-stop ENV         stop it and remove its folder
#   db-server.sh cert DIR KIND         a server certificate of another kind in DIR/tls-KIND
#                                      (wrongca, expired, wronghost), for the TLS tests
#
# The server speaks TLS with a certificate made on the first start (DIR/tls: ca.pem, the
# authority the program checks the server with, and server-cert.pem / server-key.pem).
# KEVRAN_DB_TLS=off starts it without TLS. The account olimp may connect only over TLS.
# KEVRAN_DB_SERVER_OPTIONS adds server options (e.g. a larger buffer pool for the region).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
py=/usr/bin/python3
[ -x "$py" ] || py=python3

as_root() { mariadb --no-defaults --socket="$1/sock" -uroot "${@:2}"; }

# A certificate authority of the server's own and a server certificate for 127.0.0.1 and
# localhost signed by it, made once per data folder.
certs() {
    local tls=$1/tls
    [ -f "$tls/server-cert.pem" ] && return 0
    mkdir -p "$tls"
    (
        cd "$tls"
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Kevran database CA" \
            -keyout ca-key.pem -out ca.pem
        server_cert . 127.0.0.1 "IP:127.0.0.1,DNS:localhost" 3650
    ) >"$1/tls.log" 2>&1 || { echo "could not make the certificates, see $1/tls.log" >&2; exit 1; }
}

# server_cert OUT_DIR CN SAN DAYS, run in the folder of ca.pem: OUT_DIR/server-key.pem and
# OUT_DIR/server-cert.pem signed by that authority.
server_cert() {
    local ca=$1 cn=$2 san=$3 days=$4
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$cn" -keyout "$ca/server-key.pem" -out "$ca/server.csr"
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" >"$ca/ext.cnf"
    openssl x509 -req -in "$ca/server.csr" -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days "$days" \
        -extfile "$ca/ext.cnf" -out "$ca/server-cert.pem"
    rm -f "$ca/server.csr" "$ca/ext.cnf"
}

# Server certificates that a client checking against DIR/tls/ca.pem must refuse.
bad_cert() {
    local dir=$1 kind=$2 out
    out=$(cd "$dir" && pwd)/tls-$kind
    rm -rf "$out"
    mkdir -p "$out"
    (
        cd "$dir/tls"
        case "$kind" in
            wrongca)
                openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Kevran database CA" \
                    -keyout "$out/other-ca-key.pem" -out "$out/other-ca.pem"
                openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$out/server-key.pem" -out "$out/server.csr"
                printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$out/ext.cnf"
                openssl x509 -req -in "$out/server.csr" -CA "$out/other-ca.pem" -CAkey "$out/other-ca-key.pem" \
                    -CAcreateserial -days 3650 -extfile "$out/ext.cnf" -out "$out/server-cert.pem"
                ;;
            wronghost)
                server_cert "$out" db.kevran.example "DNS:db.kevran.example" 3650
                ;;
            expired)
                # openssl x509 cannot back-date; the small CA of "openssl ca" can.
                openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$out/server-key.pem" -out "$out/server.csr"
                : >"$out/index.txt"
                echo 01 >"$out/serial"
                cat >"$out/ca.cnf" <<CNF
[ca]
default_ca = expired
[expired]
database = $out/index.txt
serial = $out/serial
new_certs_dir = $out
default_md = sha256
policy = any
x509_extensions = ext
[any]
commonName = supplied
[ext]
subjectAltName = IP:127.0.0.1,DNS:localhost
basicConstraints = CA:FALSE
CNF
                openssl ca -batch -config "$out/ca.cnf" -cert ca.pem -keyfile ca-key.pem -in "$out/server.csr" \
                    -startdate 20200101000000Z -enddate 20200201000000Z -notext -out "$out/server-cert.pem"
                ;;
            *) echo "unknown certificate kind $kind" >&2; exit 2 ;;
        esac
    ) >"$dir/tls-$kind.log" 2>&1 || { echo "could not make the $kind certificate, see $dir/tls-$kind.log" >&2; exit 1; }
}

start() {
    local dir=$1 port=$2 tls=()
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ "${KEVRAN_DB_TLS:-on}" != off ]; then
        certs "$dir"
        tls=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem")
    fi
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
        --skip-log-bin --skip-name-resolve "${tls[@]}" ${KEVRAN_DB_SERVER_OPTIONS:-} </dev/null >/dev/null 2>&1 &
    local pid=$!
    # Up to two minutes: a loaded machine can take long over the first start of InnoDB.
    for _ in $(seq 1 1200); do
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
    echo "MariaDB did not answer within 120 s, see $dir/err.log" >&2
    kill -TERM "$pid" 2>/dev/null || true
    exit 1
}

stop() {
    local dir=$1 pid
    [ -f "$dir/server.pid" ] || return 0
    pid=$(cat "$dir/server.pid")
    if kill -TERM "$pid" 2>/dev/null; then
        for _ in $(seq 1 1200); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        # Still there after two minutes: it must not hold the folder for the next start.
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
            while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        fi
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
    local dir=$1 json=$2 grant=$3 pw require=
    pw=$(password "$json")
    pw=${pw//\\/\\\\}
    pw=${pw//\'/\\\'}
    [ "${KEVRAN_DB_TLS:-on}" != off ] && require="REQUIRE SSL"
    as_root "$dir" <<SQL
CREATE OR REPLACE USER 'olimp'@'%' IDENTIFIED BY '$pw' $require;
SQL
    # "olimp.*" names the database; a pattern ("\`olimp%\`.*") gives none yet: each test
    # database gets the grants when it is loaded.
    local db=${grant%%.*}
    db=${db//\`/}
    case "$db" in *%*) ;; *) grants "$dir" "$db" ;; esac
}

# db/grants.sql is written for the database olimp; other databases (the tests') get the same.
grants() {
    local dir=$1 db=$2
    as_root "$dir" -Ne "SELECT 1 FROM mysql.user WHERE User='olimp' AND Host='%'" | grep -q 1 || return 0
    sed "s/\`olimp\`\./\`$db\`./g" "$root/db/grants.sql" | as_root "$dir"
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
    grants "$dir" "$db"
    [ -n "${KEVRAN_DB_NO_SCHOOL:-}" ] || school "$dir" "$db"
}

# The personal accounts: db/school.sql for DATABASE (views in DATABASE_school), the sign-in
# account DATABASE_signin (its password is its name: it is no secret, it reads no school's
# data) and the demo coordinators' accounts with the passwords the README lists.
school() {
    local dir=$1 db=$2
    "$root/scripts/accounts.sh" install "$db" --socket="$dir/sock" -uroot >"$dir/school-$db.log" 2>&1 \
        || { echo "could not add the accounts to $db, see $dir/school-$db.log" >&2; cat "$dir/school-$db.log" >&2; exit 1; }
    as_root "$dir" "$db" <"$root/db/accounts-demo.sql"
}

free_port() { "$py" "$here/free_port.py"; }

case "${1:-}" in
    start) start "$2" "$3" ;;
    stop) stop "$2" ;;
    user) user "$2" "$3" "$4" ;;
    load) load "$2" "$3" ;;
    grants) grants "$2" "$3" ;;
    school) school "$2" "$3" ;;
    cert) bad_cert "$2" "$3" ;;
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
    *) sed -n '2,21p' "$0" >&2; exit 2 ;;
esac
