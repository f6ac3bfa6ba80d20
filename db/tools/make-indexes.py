#!/usr/bin/python3
"""Writes db/indexes.sql from the keys of db/schema.sql.

db/indexes.sql adds to an existing database every table that schema.sql makes with
CREATE TABLE IF NOT EXISTS (tables added after the centre's database was made) and every
secondary index and unique key that schema.sql declares and the database does not have yet
(found by name), so running it twice changes nothing. It works on MariaDB and MySQL alike (no IF NOT EXISTS on indexes there):

    /usr/bin/python3 db/tools/make-indexes.py       # after a key was added to schema.sql
    mariadb olimp < db/indexes.sql                  # on the centre's server, as its administrator

tst_clusterrules checks that the file and the schema agree.
"""

import os
import re

here = os.path.dirname(os.path.abspath(__file__))
schema = open(os.path.join(here, "..", "schema.sql"), encoding="utf-8").read()

out = ["""-- Tables and indexes of the statements, for a database made before they existed. Generated
-- from db/schema.sql by db/tools/make-indexes.py (do not edit by hand).
--
-- Apply as the server's administrator (it alters tables):
--     mariadb olimp < db/indexes.sql
-- A table or an index whose name is there already is left alone, so the file can be run again
-- at any time. A unique key fails to be added while the table holds rows that break it; the
-- error names the key, and the rows are found by grouping on its columns (HAVING COUNT(*) > 1),
-- e.g. for the login: SELECT email, COUNT(*) FROM tav_users GROUP BY email HAVING COUNT(*) > 1;
-- On a Galera cluster run it on one node: each ALTER is replicated to all of them.

SET NAMES utf8mb4;

DROP PROCEDURE IF EXISTS `kevran_add_index`;

DELIMITER $$

CREATE PROCEDURE `kevran_add_index`(IN p_table VARCHAR(64), IN p_index VARCHAR(64), IN p_definition VARCHAR(512))
    MODIFIES SQL DATA
BEGIN
    IF NOT EXISTS (SELECT 1 FROM information_schema.STATISTICS
                    WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = p_table AND INDEX_NAME = p_index) THEN
        SET @kevran_add_index = CONCAT('ALTER TABLE `', p_table, '` ADD ', p_definition);
        PREPARE add_index FROM @kevran_add_index;
        EXECUTE add_index;
        DEALLOCATE PREPARE add_index;
    END IF;
END$$

DELIMITER ;
"""]
# Tables added later: made as schema.sql makes them, when missing.
for m in re.finditer(r"(CREATE TABLE IF NOT EXISTS `\w+` \(.*?\n\) ENGINE[^;]*;)", schema, re.S):
    out.append("")
    out.append(m.group(1))
for m in re.finditer(r"CREATE TABLE (?:IF NOT EXISTS )?`(\w+)` \((.*?)\n\) ENGINE", schema, re.S):
    table, body = m.group(1), m.group(2)
    keys = re.findall(r"^\s*((?:UNIQUE )?KEY `(\w+)` \([^)]*\))", body, re.M)
    if not keys:
        continue
    out.append("")
    for definition, name in keys:
        out.append("CALL `kevran_add_index`('%s', '%s', '%s');" % (table, name, definition))
out.append("")
out.append("DROP PROCEDURE `kevran_add_index`;")
with open(os.path.join(here, "..", "indexes.sql"), "w", encoding="utf-8", newline="\n") as f:
    f.write("\n".join(out) + "\n")
