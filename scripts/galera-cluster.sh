#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on loopback, for the cluster tests and as a worked
# example of the centre's recipe (README, "Кластер Galera"). Every node is stopped by the pid
# it wrote, never by name.
#
#   galera-cluster.sh start ENV JSON     three nodes on free ports in a temporary folder,
#                                        described in ENV; the account olimp (password of
#                                        JSON, REQUIRE SSL) is made on the cluster. ENV reads
#                                        like the test server's (dir, port, socket: node 1),
#                                        so the database tests run on the cluster unchanged;
#                                        portN, socketN, pidfileN describe node N
#   galera-cluster.sh load ENV DATABASE  create DATABASE afresh on node 1 (db/*.sql and the
#                                        grants); the others receive it by replication
#   galera-cluster.sh node ENV N         start node N again (after it was killed); it rejoins
#   galera-cluster.sh recover ENV        after every node died at once: find the node that
#                                        committed last (--wsrep-recover), start the cluster
#                                        from it and let the others join
#   galera-cluster.sh stop ENV           stop every node and remove the folder
#
# The recipe: innodb_flush_log_at_trx_commit=1 (a commit is on disk on every node before it
# is reported; the binary log is off, so there is no sync_binlog to set, and the cluster's
# position is kept by InnoDB itself), wsrep_sync_wait=1 (a read waits until the node has
# applied everything committed before it), TLS between the nodes (socket.ssl_*) and to the
# clients (ssl_*), certificates of one authority of the cluster (DIR/tls/ca.pem), ROW
# binlog format and interleaved auto-increment locks as Galera requires.
#
# Failure detection for a centre's LAN (evs.*, the group's timeouts): while a node is stopped
# or hung, every node's commits wait until the others count it out. Galera's defaults (suspect
# after 5 s, out after 15 s) are made for wide-area links; on a LAN, where a healthy node
# answers its keepalive within milliseconds, a node silent for 3 s is suspected and one silent
# for 6 s is out. Measured stalls are in the README ("Кластер Galera").
# State transfer to a joining node uses rsync, which runs as mysql: the folder belongs to it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
py=/usr/bin/python3
[ -x "$py" ] || py=python3

free_port() { "$py" "$here/free_port.py"; }

envvalue() { sed -n "s/^$2=//p" "$1"; }

certs() {
    local tls=$1/tls
    mkdir -p "$tls"
    (
        cd "$tls"
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Kevran cluster CA" \
            -keyout ca-key.pem -out ca.pem
        openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr
        printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth,clientAuth\n' >ext.cnf
        openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
            -extfile ext.cnf -out server-cert.pem
        rm -f server.csr ext.cnf
    ) >"$1/tls.log" 2>&1 || { echo "could not make the certificates, see $1/tls.log" >&2; exit 1; }
}

# config DIR N: the option file of node N.
config() {
    local dir=$1 n=$2 env=$1/cluster.env nd=$1/node$2 tls=$1/tls
    local port gcomm ist sst peers evs
    port=$(envvalue "$env" "port$n")
    gcomm=$(envvalue "$env" "gcomm$n")
    ist=$(envvalue "$env" "ist$n")
    sst=$(envvalue "$env" "sst$n")
    peers="127.0.0.1:$(envvalue "$env" gcomm1),127.0.0.1:$(envvalue "$env" gcomm2),127.0.0.1:$(envvalue "$env" gcomm3)"
    # Failure detection for a LAN: keepalives every 0.5 s, checked every 0.5 s; a node silent
    # for 3 s is suspected, for 6 s counted out (install_timeout follows inactive_timeout).
    local evs="evs.keepalive_period=PT0.5S;evs.inactive_check_period=PT0.5S;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT6S;evs.install_timeout=PT6S"
    cat >"$nd/my.cnf" <<CNF
[mysqld]
user=mysql
datadir=$nd/data
socket=$nd/sock
port=$port
bind-address=127.0.0.1
pid-file=$nd/pid
log-error=$nd/err.log
character-set-server=utf8mb4
collation-server=utf8mb4_unicode_ci
skip-name-resolve
default-storage-engine=InnoDB
innodb-buffer-pool-size=128M
innodb-flush-log-at-trx-commit=1
binlog-format=ROW
innodb-autoinc-lock-mode=2
ssl-ca=$tls/ca.pem
ssl-cert=$tls/server-cert.pem
ssl-key=$tls/server-key.pem
wsrep-on=ON
wsrep-provider=/usr/lib/galera/libgalera_smm.so
wsrep-cluster-name=kevran
wsrep-cluster-address=gcomm://$peers
wsrep-node-name=node$n
wsrep-node-address=127.0.0.1:$gcomm
wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:$gcomm;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M;socket.ssl_cert=$tls/server-cert.pem;socket.ssl_key=$tls/server-key.pem;socket.ssl_ca=$tls/ca.pem;$evs
wsrep-sst-method=rsync
wsrep-sst-receive-address=127.0.0.1:$sst
wsrep-sync-wait=1

[sst]
ssl-mode=VERIFY_CA
ssl-ca=$tls/ca.pem
ssl-cert=$tls/server-cert.pem
ssl-key=$tls/server-key.pem
CNF
}

as_root() { mariadb --no-defaults --socket="$1/sock" -uroot "${@:2}"; }

status() { as_root "$1" -Ne "SHOW GLOBAL STATUS LIKE '$2'" 2>/dev/null | cut -f2; }

# start_node DIR N [--wsrep-new-cluster]: start and wait until the node is synced.
start_node() {
    local dir=$1 n=$2 nd=$1/node$2 extra=${3:-}
    rm -f "$nd/pid"
    # A simple command, so that $! is the server itself.
    mariadbd --defaults-file="$nd/my.cnf" $extra </dev/null >/dev/null 2>&1 &
    local pid=$!
    echo "$pid" >"$nd/server.pid"
    for _ in $(seq 1 1200); do
        if [ "$(status "$nd" wsrep_local_state_comment)" = Synced ] && [ "$(status "$nd" wsrep_ready)" = ON ]; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "node $n did not start, see $nd/err.log:" >&2
            tail -n 8 "$nd/err.log" >&2 || true
            return 1
        fi
        sleep 0.1
    done
    echo "node $n did not join within 120 s, see $nd/err.log" >&2
    return 1
}

stop_all() {
    local dir=$1 pid
    for n in 3 2 1; do
        [ -f "$dir/node$n/server.pid" ] || continue
        pid=$(cat "$dir/node$n/server.pid")
        kill -TERM "$pid" 2>/dev/null || true
    done
    for n in 3 2 1; do
        [ -f "$dir/node$n/server.pid" ] || continue
        pid=$(cat "$dir/node$n/server.pid")
        for _ in $(seq 1 300); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        rm -f "$dir/node$n/server.pid"
    done
}

# The cluster's own packages (Galera, and rsync with stunnel for the encrypted state transfer).
packages() {
    local missing=() p sudo=
    for p in galera-4 rsync stunnel4 socat; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

case "${1:-}" in
    start)
        env=$2 json=$3
        packages
        [ -f "$env" ] && "$0" stop "$env"
        dir=$(mktemp -d "${TMPDIR:-/tmp}/kevran-galera.XXXXXX")
        chmod 755 "$dir"
        {
            echo "cluster=$dir"
            for n in 1 2 3; do
                echo "port$n=$(free_port)"
                echo "gcomm$n=$(free_port)"
                echo "ist$n=$(free_port)"
                echo "sst$n=$(free_port)"
                echo "socket$n=$dir/node$n/sock"
                echo "pidfile$n=$dir/node$n/server.pid"
            done
        } >"$dir/cluster.env"
        certs "$dir"
        for n in 1 2 3; do
            mkdir -p "$dir/node$n"
            config "$dir" "$n"
        done
        mariadb-install-db --no-defaults --user=mysql --datadir="$dir/node1/data" --skip-test-db \
            --auth-root-authentication-method=socket --force >"$dir/install.log" 2>&1 \
            || { echo "mariadb-install-db failed, see $dir/install.log" >&2; exit 1; }
        chown -R mysql: "$dir"
        # node 1 as the test server: its folder holds its socket and (a link to) the authority.
        ln -s ../tls "$dir/node1/tls"
        {
            cat "$dir/cluster.env"
            echo "dir=$dir/node1"
            echo "port=$(envvalue "$dir/cluster.env" port1)"
            echo "socket=$dir/node1/sock"
        } >"$env"
        start_node "$dir" 1 --wsrep-new-cluster
        # The others start empty and receive everything from node 1.
        for n in 2 3; do
            mkdir -p "$dir/node$n/data"
            chown -R mysql: "$dir/node$n"
            start_node "$dir" "$n"
        done
        "$here/db-server.sh" user "$dir/node1" "$json" "\`olimp%\`.*"
        echo "Galera cluster: 127.0.0.1:$(envvalue "$env" port1), :$(envvalue "$env" port2), :$(envvalue "$env" port3), size $(status "$dir/node1" wsrep_cluster_size), data in $dir"
        ;;
    load)
        env=$2 db=$3
        dir=$(envvalue "$env" cluster)
        # The cluster's tests work as the shared account on the tables. The coordinators'
        # accounts need the ed25519 plugin on every node before their CREATE USER replicates;
        # these nodes do not load it, so the views and accounts are left out here.
        KEVRAN_DB_NO_SCHOOL=1 "$here/db-server.sh" load "$dir/node1" "$db"
        ;;
    node)
        env=$2 n=$3
        dir=$(envvalue "$env" cluster)
        start_node "$dir" "$n"
        ;;
    recover)
        env=$2
        dir=$(envvalue "$env" cluster)
        best=0 bestseq=-2
        for n in 1 2 3; do
            nd=$dir/node$n
            rm -f "$nd/recover.log"
            mariadbd --defaults-file="$nd/my.cnf" --wsrep-recover --log-error="$nd/recover.log" </dev/null >/dev/null 2>&1 || true
            seq=$(sed -n 's/.*WSREP: Recovered position: [^:]*:\([-0-9]*\).*/\1/p' "$nd/recover.log" | tail -n 1)
            [ -n "$seq" ] || seq=-1
            echo "node $n recovered position $seq"
            if [ "$seq" -gt "$bestseq" ]; then best=$n bestseq=$seq; fi
        done
        [ "$best" -gt 0 ] || { echo "no node could be recovered" >&2; exit 1; }
        sed -i 's/^safe_to_bootstrap:.*/safe_to_bootstrap: 1/' "$dir/node$best/data/grastate.dat"
        start_node "$dir" "$best" --wsrep-new-cluster
        for n in 1 2 3; do
            [ "$n" -eq "$best" ] || start_node "$dir" "$n"
        done
        echo "cluster recovered from node $best (position $bestseq)"
        ;;
    stop)
        env=$2
        [ -f "$env" ] || exit 0
        dir=$(envvalue "$env" cluster)
        if [ -n "$dir" ] && [ -d "$dir/node1" ]; then
            stop_all "$dir"
            rm -rf "$dir"
        fi
        rm -f "$env"
        ;;
    *) sed -n '2,32p' "$0" >&2; exit 2 ;;
esac
