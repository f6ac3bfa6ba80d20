-- The rights of the program's account `olimp`: only the tables and procedures its statements
-- use, each with only the verbs they use. No DROP, ALTER, CREATE, GRANT, FILE, PROCESS or
-- SUPER, and nothing in any other database.
--
-- Apply as an administrator after the account exists (it is created once, with its password
-- and REQUIRE SSL, see the README):
--     mariadb olimp < db/grants.sql
-- Running it again adds nothing twice. To take away a right that was removed from this file,
-- first run REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'olimp'@'%'; then this script.
--
-- Adding a statement that reads or writes another table (or another verb on a listed one):
-- add or extend that table's line below, in the group of its subsystem. The verb is the
-- statement's: SELECT to read, INSERT, UPDATE, DELETE to write. An UPDATE or DELETE with a
-- WHERE also needs SELECT on that table. A procedure called with CALL needs EXECUTE, and
-- because both procedures run with the caller's rights (SQL SECURITY INVOKER), the tables
-- they touch are listed too. tst_catalogue runs every statement as `olimp` and names the
-- missing right when one is not here.
--
-- Test databases get the same rights: scripts/db-server.sh replaces `olimp`. by their name.

-- Accounts (sign-in, personal data, registration, logins, passwords, PINs, activity; the
-- procedures tav_deleteUser and changeRole).
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_users` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_users4add` TO 'olimp'@'%';
GRANT SELECT, INSERT, DELETE ON `olimp`.`tav_users3add` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_roles` TO 'olimp'@'%';

-- Olympiads, applications and mentors (olympiad choice; removal of a user).
GRANT SELECT ON `olimp`.`tav_periods` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_levelolimp` TO 'olimp'@'%';
GRANT SELECT, UPDATE ON `olimp`.`tav_educationallist` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_userseducation` TO 'olimp'@'%';
GRANT SELECT, INSERT, DELETE ON `olimp`.`tav_userseducation_reg` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_usersmentor` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_application` TO 'olimp'@'%';
GRANT SELECT, UPDATE, DELETE ON `olimp`.`tav_application_reg` TO 'olimp'@'%';
GRANT SELECT, DELETE ON `olimp`.`tav_untestedwork` TO 'olimp'@'%';

-- Schools.
GRANT SELECT, UPDATE ON `olimp`.`tav_schools` TO 'olimp'@'%';

-- Main window, announcement, methodology materials, update check.
GRANT SELECT ON `olimp`.`tav_permissionuser` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_advertisement1` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_methodology` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_updatearm` TO 'olimp'@'%';

-- The school's data and statistics, the school stage, the municipal-stage applications and
-- the participant tools (lookups, thresholds, accompanying persons, pupil counts).
GRANT SELECT ON `olimp`.`tav_areas` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_educationallist_reg` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE, DELETE ON `olimp`.`tav_maintainer` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_permission` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_schoolstatus` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_statusparticipant` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE ON `olimp`.`tav_studentsize` TO 'olimp'@'%';
GRANT SELECT, INSERT ON `olimp`.`tav_classtransfer` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_subjects` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_summingup` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_usersmentortype` TO 'olimp'@'%';
GRANT SELECT ON `olimp`.`tav_userstypedoc` TO 'olimp'@'%';
GRANT SELECT, INSERT, UPDATE ON `olimp`.`tav_winnermo` TO 'olimp'@'%';

-- Procedures.
GRANT EXECUTE ON PROCEDURE `olimp`.`tav_deleteUser` TO 'olimp'@'%';
GRANT EXECUTE ON PROCEDURE `olimp`.`changeRole` TO 'olimp'@'%';
GRANT EXECUTE ON FUNCTION `olimp`.`loginTaken` TO 'olimp'@'%';
GRANT EXECUTE ON FUNCTION `olimp`.`maintainerUseCount` TO 'olimp'@'%';
