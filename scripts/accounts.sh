#!/usr/bin/env bash
# Personal database accounts for the coordinators: the migration step of a centre's server.
#
#   accounts.sh install DATABASE [CLIENT OPTIONS]     add (or bring up to date) the views
#        database DATABASE_school, its routines and triggers (db/school.sql), the sign-in
#        account DATABASE_signin; give every existing account the current rights
#   accounts.sh accounts DATABASE [CLIENT OPTIONS]    an account for every coordinator who has
#        none, each with a first password of the server's own, queued in the outbox: it
#        comes into force when the mail sender has handed the mail with it over
#   accounts.sh mailer DATABASE PASSWORD [CLIENT OPTIONS]   the mail sender's account
#        DATABASE_mailer@localhost (reads the outbox, marks mail as handed over)
#   accounts.sh rollback DATABASE [CLIENT OPTIONS]    remove all of the above again; the tables
#        and their rows stay as they were before install
#
# CLIENT OPTIONS go to the mariadb client and must name an administrator (e.g.
# --socket=/run/mysqld/mysqld.sock -uroot). Every command may be run again: install replaces
# views and routines, accounts skips coordinators who have an account.
# The routines run with the rights of the administrator who installed them (their definer):
# keep that account.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

command=${1:-}
db=${2:-}
if [ -z "$command" ] || [ -z "$db" ]; then
    sed -n '2,22p' "$0" >&2
    exit 2
fi
case "$db" in *[!A-Za-z0-9_]*) echo "database name may hold only letters, digits and _" >&2; exit 2 ;; esac
shift 2

sql() { mariadb --no-defaults "$@"; }

case "$command" in
    install)
        opts=("$@")
        if [ "$(sql "${opts[@]}" -N -e "SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME='ed25519' AND PLUGIN_STATUS='ACTIVE'")" = 0 ]; then
            sql "${opts[@]}" -e "INSTALL SONAME 'auth_ed25519'"
        fi
        # Anonymous accounts would match a coordinator's login before his own account.
        sql "${opts[@]}" -e "DELETE FROM mysql.global_priv WHERE User=''; FLUSH PRIVILEGES;"
        sed "s/{{DB}}/$db/g" "$root/db/school.sql" | sql "${opts[@]}" "$db"
        signin=${db}_signin
        require=
        [ "$(sql "${opts[@]}" -N -e "SELECT @@have_ssl")" = YES ] && require="REQUIRE SSL"
        sql "${opts[@]}" <<SQL
CREATE USER IF NOT EXISTS '$signin'@'%' IDENTIFIED VIA ed25519 USING PASSWORD('$signin');
ALTER USER '$signin'@'%' IDENTIFIED VIA ed25519 USING PASSWORD('$signin') $require WITH MAX_USER_CONNECTIONS 60;
GRANT SELECT ON \`${db}_school\`.\`tav_permissionuser\` TO '$signin'@'%';
GRANT SELECT ON \`${db}_school\`.\`tav_updatearm\` TO '$signin'@'%';
GRANT EXECUTE ON FUNCTION \`${db}_school\`.\`signInAccount\` TO '$signin'@'%';
GRANT EXECUTE ON FUNCTION \`${db}_school\`.\`requestPasswordReset\` TO '$signin'@'%';
GRANT EXECUTE ON FUNCTION \`${db}_school\`.\`outboxState\` TO '$signin'@'%';
CALL \`$db\`.\`accountsRegrant\`();
SQL
        ;;
    accounts)
        sql "$@" "$db" -e "CALL accountsForCoordinators(); SELECT COUNT(*) AS accounts FROM tav_dbaccounts;
                           SELECT COUNT(*) AS first_passwords_queued FROM tav_outbox WHERE kind='first' AND state='queued';"
        ;;
    mailer)
        password=${1:?the mail sender account\'s password}
        shift
        password=${password//\\/\\\\}
        password=${password//\'/\\\'}
        sql "$@" <<SQL
CREATE USER IF NOT EXISTS '${db}_mailer'@'localhost';
ALTER USER '${db}_mailer'@'localhost' IDENTIFIED BY '$password' WITH MAX_USER_CONNECTIONS 2;
GRANT SELECT ON \`$db\`.\`tav_outbox\` TO '${db}_mailer'@'localhost';
GRANT EXECUTE ON PROCEDURE \`$db\`.\`outboxDelivered\` TO '${db}_mailer'@'localhost';
GRANT EXECUTE ON PROCEDURE \`$db\`.\`outboxFailed\` TO '${db}_mailer'@'localhost';
SQL
        ;;
    rollback)
        accounts=$(sql "$@" -N -e "SELECT CONCAT(QUOTE(account), '@''%''') FROM \`$db\`.\`tav_dbaccounts\`" 2>/dev/null || true)
        {
            for a in $accounts; do echo "DROP USER IF EXISTS $a;"; done
            cat <<SQL
DROP USER IF EXISTS '${db}_signin'@'%';
DROP USER IF EXISTS '${db}_mailer'@'localhost';
DROP DATABASE IF EXISTS \`${db}_school\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_users_account_update\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_users_account_delete\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_users_insert_role\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_maintainer_insert_area\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_maintainer_update_area\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_maintainer_delete_area\`;
DROP TRIGGER IF EXISTS \`$db\`.\`tav_schools_update_own\`;
DROP FUNCTION IF EXISTS \`$db\`.\`callerUserID\`;
DROP FUNCTION IF EXISTS \`$db\`.\`newSecret\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`callerSchool\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`accountGrant\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`accountCreate\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`accountDrop\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`accountsForCoordinators\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`accountsRegrant\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`outboxDelivered\`;
DROP PROCEDURE IF EXISTS \`$db\`.\`outboxFailed\`;
DROP TABLE IF EXISTS \`$db\`.\`tav_dbaccounts\`;
DROP TABLE IF EXISTS \`$db\`.\`tav_outbox\`;
DROP TABLE IF EXISTS \`$db\`.\`tav_dbgrants\`;
SQL
        } | sql "$@"
        ;;
    *) sed -n '2,22p' "$0" >&2; exit 2 ;;
esac
