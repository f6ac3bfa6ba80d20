-- Each coordinator signs in to the server with an account of his own and sees only his school.
--
-- The tables stay in the base database ({{DB}}). A second database ({{DB}}_school) holds
-- views named like the tables, each limited to the school of the account that reads it, and
-- the routines a coordinator may call. Coordinators' accounts have rights on that database
-- only, so every statement of the program runs unchanged against the views, and a plain SQL
-- client holding a coordinator's account reaches no other school's row.
--
--  * tav_dbaccounts maps each database account to its user (tav_users.id), his school and
--    his municipality. Triggers on tav_users keep it in step: a coordinator who is blocked,
--    removed or given another role at once sees nothing (his account stays, with no rows).
--  * Views are SQL SECURITY DEFINER (they read the tables with the owner's rights) and find
--    the reader by USER(), which stays the connected client inside them. Every writable one
--    has WITH CASCADED CHECK OPTION: a row of another school can be neither written nor
--    moved out of one's own.
--  * Region-wide lookups (olympiads, periods, municipalities, schools, accompanying persons)
--    are readable whole; writes to schools and accompanying persons are held to one's own
--    school and municipality by triggers on the tables.
--  * Questions across schools (is a login taken, does any application name this
--    accompanying person) are functions that answer with a number, never with rows.
--  * Procedures change roles, remove users and set passwords after checking that the target
--    belongs to the caller's school; a coordinator may give only the roles 4, 7 and 11.
--  * tav_outbox holds mail with a new password until the centre's mail sender
--    (scripts/kevran-mailer.py) has handed it over; the password itself is wiped then.
--
-- {{DB}} stands for the base database's name. Load through scripts/accounts.sh (the
-- migration step: it substitutes the name, creates the owner account and the accounts), or
-- scripts/db-server.sh for the demo and the tests. Loading it again replaces every view and
-- routine and keeps the accounts, the mapping and the outbox.

SET NAMES utf8mb4;

CREATE DATABASE IF NOT EXISTS `{{DB}}_school` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Tables of the base database
-- ---------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `{{DB}}`.`tav_dbaccounts` (
    `account`  VARCHAR(80) NOT NULL,
    `userID`   INT         NOT NULL,
    `schoolID` INT         NULL,
    `areaID`   INT         NULL,
    -- 1 while the user is an active coordinator (role 7, isActive > 0); the views show
    -- nothing to an account whose row says 0.
    `active`   TINYINT     NOT NULL DEFAULT 0,
    PRIMARY KEY (`account`),
    UNIQUE KEY `uq_dbaccounts_user` (`userID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Mail with a password, waiting for the centre's mail sender. kind: 'change' (the
-- coordinator's own new password, already in force), 'reset' (a forgotten password: in force
-- only once the mail is handed over), 'first' (the first password of a new account: likewise).
CREATE TABLE IF NOT EXISTS `{{DB}}`.`tav_outbox` (
    `id`        INT          NOT NULL AUTO_INCREMENT,
    `userID`    INT          NOT NULL,
    `kind`      VARCHAR(16)  NOT NULL,
    `recipient` VARCHAR(128) NOT NULL,
    `secret`    VARCHAR(64)  NULL,
    -- queued, sent, failed
    `state`     VARCHAR(16)  NOT NULL DEFAULT 'queued',
    `created`   DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `handed`    DATETIME     NULL,
    `error`     VARCHAR(255) NULL,
    PRIMARY KEY (`id`),
    KEY `ix_outbox_state` (`state`, `id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The rights every coordinator's account gets on the views database, one object per row
-- (applied by accountGrant). Column lists limit what may be changed: no coordinator sets a
-- role, a school or a municipality by UPDATE.
CREATE TABLE IF NOT EXISTS `{{DB}}`.`tav_dbgrants` (
    `objectName` VARCHAR(64)  NOT NULL,
    `kind`       VARCHAR(16)  NOT NULL DEFAULT 'TABLE',
    `privileges` VARCHAR(400) NOT NULL,
    PRIMARY KEY (`objectName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

DELETE FROM `{{DB}}`.`tav_dbgrants`;
INSERT INTO `{{DB}}`.`tav_dbgrants` (`objectName`, `kind`, `privileges`) VALUES
    -- The school's people and their records.
    ('tav_users', 'TABLE', 'SELECT, INSERT, UPDATE (`surname`, `name`, `patronymic`, `phone`, `email`, `password`, `IDhash`, `isActive`, `dateLastEnter`)'),
    ('tav_users4add', 'TABLE', 'SELECT, INSERT, UPDATE, DELETE'),
    ('tav_users3add', 'TABLE', 'SELECT, INSERT, DELETE'),
    ('tav_userseducation', 'TABLE', 'SELECT, INSERT, UPDATE, DELETE'),
    ('tav_userseducation_reg', 'TABLE', 'SELECT, INSERT, DELETE'),
    ('tav_usersmentor', 'TABLE', 'SELECT, INSERT, UPDATE, DELETE'),
    ('tav_application', 'TABLE', 'SELECT, INSERT, UPDATE, DELETE'),
    ('tav_application_reg', 'TABLE', 'SELECT, UPDATE, DELETE'),
    ('tav_untestedwork', 'TABLE', 'SELECT, DELETE'),
    ('tav_studentsize', 'TABLE', 'SELECT, INSERT, UPDATE'),
    ('tav_classtransfer', 'TABLE', 'SELECT, INSERT'),
    -- The municipality's thresholds and accompanying persons; the school's requisites.
    ('tav_winnermo', 'TABLE', 'SELECT, INSERT, UPDATE'),
    ('tav_maintainer', 'TABLE', 'SELECT, INSERT, UPDATE, DELETE'),
    ('tav_schools', 'TABLE', 'SELECT, UPDATE (`name`, `fullname`, `adress`, `phone`, `email`, `schoolstatusID`)'),
    ('tav_educationallist', 'TABLE', 'SELECT, UPDATE (`passingScore`)'),
    -- Lookups of the region.
    ('tav_roles', 'TABLE', 'SELECT'),
    ('tav_periods', 'TABLE', 'SELECT'),
    ('tav_levelolimp', 'TABLE', 'SELECT'),
    ('tav_educationallist_reg', 'TABLE', 'SELECT'),
    ('tav_areas', 'TABLE', 'SELECT'),
    ('tav_schoolstatus', 'TABLE', 'SELECT'),
    ('tav_statusparticipant', 'TABLE', 'SELECT'),
    ('tav_subjects', 'TABLE', 'SELECT'),
    ('tav_summingup', 'TABLE', 'SELECT'),
    ('tav_usersmentortype', 'TABLE', 'SELECT'),
    ('tav_userstypedoc', 'TABLE', 'SELECT'),
    ('tav_permission', 'TABLE', 'SELECT'),
    ('tav_permissionuser', 'TABLE', 'SELECT'),
    ('tav_advertisement1', 'TABLE', 'SELECT'),
    ('tav_methodology', 'TABLE', 'SELECT'),
    ('tav_updatearm', 'TABLE', 'SELECT'),
    -- Routines.
    ('tav_deleteUser', 'PROCEDURE', 'EXECUTE'),
    ('changeRole', 'PROCEDURE', 'EXECUTE'),
    ('changeOwnPassword', 'PROCEDURE', 'EXECUTE'),
    ('ownPasswordMail', 'FUNCTION', 'EXECUTE'),
    ('loginTaken', 'FUNCTION', 'EXECUTE'),
    ('maintainerUseCount', 'FUNCTION', 'EXECUTE'),
    ('outboxState', 'FUNCTION', 'EXECUTE'),
    -- Signing in again as someone else, and a forgotten password, while signed in.
    ('signInAccount', 'FUNCTION', 'EXECUTE'),
    ('requestPasswordReset', 'FUNCTION', 'EXECUTE');

-- ---------------------------------------------------------------------------------------
-- Views: the school's rows
-- ---------------------------------------------------------------------------------------
-- The school of the reader, one scalar sub-select evaluated once per statement:
--   (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
--     WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
-- The rows of the school's pupils: the school of each row's user, looked up by his id, is the
-- reader's school (a user who does not exist, or a reader with no school, gives NULL: no row).
-- The lookup is made for the row itself, so the check option checks the row as it will be
-- written by any statement, a multi-table UPDATE included; as `userID IN (the school's users)`
-- the server checked such an UPDATE against the row as it was, and an application could be
-- handed to another school's pupil through a join. It is not a semi-join either: as one, it
-- joined tav_users a second time and chose poor plans, and with the check option it planned an
-- INSERT ... SELECT from the same view without semi-joins at all.

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_users` AS
SELECT * FROM `{{DB}}`.`tav_users`
 WHERE `schoolID` = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
                      WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_users4add` AS
SELECT * FROM `{{DB}}`.`tav_users4add`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_users4add`.`usersID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_users3add` AS
SELECT * FROM `{{DB}}`.`tav_users3add`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_users3add`.`user_id`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_userseducation` AS
SELECT * FROM `{{DB}}`.`tav_userseducation`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_userseducation`.`usersID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_userseducation_reg` AS
SELECT * FROM `{{DB}}`.`tav_userseducation_reg`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_userseducation_reg`.`usersID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_usersmentor` AS
SELECT * FROM `{{DB}}`.`tav_usersmentor`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_usersmentor`.`usersID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

-- The school's applications are read through a view of their own beneath the checked one, so
-- that the server may start from the school's pupils and fetch their applications by key (the
-- years of the school's applications otherwise meant looking at every application of the
-- region). Its condition is a semi-join on the school's pupils read once into a table of their
-- own (the derived table): on tav_users itself the server chose to read all the school's users
-- again for every application. Nobody is granted this view.
--   The checked view above it has the condition and the check option of every other view.
-- Its check option is LOCAL, so that only its own condition is checked (the server crashed,
-- signal 11 in MariaDB 10.11, evaluating the semi-join of the view beneath as the check of a
-- multi-table UPDATE); it is the same check as CASCADED on a view of the table itself.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_application_of_pupils` AS
SELECT * FROM `{{DB}}`.`tav_application`
 WHERE `userID` IN (SELECT `id` FROM (SELECT DISTINCT `id` FROM `{{DB}}`.`tav_users`
                                        WHERE `schoolID` = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
                                                             WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)
                                                               AND `active` = 1)) `pupils`);

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_application` AS
SELECT * FROM `{{DB}}_school`.`tav_application_of_pupils`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_application_of_pupils`.`userID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH LOCAL CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_application_reg` AS
SELECT * FROM `{{DB}}`.`tav_application_reg`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_application_reg`.`userID`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_untestedwork` AS
SELECT * FROM `{{DB}}`.`tav_untestedwork`
 WHERE (SELECT U.`schoolID` FROM `{{DB}}`.`tav_users` U WHERE U.`id` = `tav_untestedwork`.`user_id`)
     = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
         WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_studentsize` AS
SELECT * FROM `{{DB}}`.`tav_studentsize`
 WHERE `schoolID` = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
                      WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

-- When the school's pupils were moved on a class (db/indexes.sql creates the table).
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_classtransfer` AS
SELECT * FROM `{{DB}}`.`tav_classtransfer`
 WHERE `schoolID` = (SELECT `schoolID` FROM `{{DB}}`.`tav_dbaccounts`
                      WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

-- The municipality's thresholds.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_winnermo` AS
SELECT * FROM `{{DB}}`.`tav_winnermo`
 WHERE `areaID` = (SELECT `areaID` FROM `{{DB}}`.`tav_dbaccounts`
                    WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1)
WITH CASCADED CHECK OPTION;

-- Readable across the region (the accompanying persons' picker lists every municipality's;
-- schools are named in lists of any municipality); writes are held by the triggers below.
-- An account that is not an active coordinator reads nothing here either.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_maintainer` AS
SELECT * FROM `{{DB}}`.`tav_maintainer`
 WHERE EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts`
                WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1);

CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_schools` AS
SELECT * FROM `{{DB}}`.`tav_schools`
 WHERE EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts`
                WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1);

-- Lookups of the region, read whole.
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_educationallist` AS SELECT * FROM `{{DB}}`.`tav_educationallist`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_roles` AS SELECT * FROM `{{DB}}`.`tav_roles`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_periods` AS SELECT * FROM `{{DB}}`.`tav_periods`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_levelolimp` AS SELECT * FROM `{{DB}}`.`tav_levelolimp`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_educationallist_reg` AS SELECT * FROM `{{DB}}`.`tav_educationallist_reg`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_areas` AS SELECT * FROM `{{DB}}`.`tav_areas`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_schoolstatus` AS SELECT * FROM `{{DB}}`.`tav_schoolstatus`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_statusparticipant` AS SELECT * FROM `{{DB}}`.`tav_statusparticipant`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_subjects` AS SELECT * FROM `{{DB}}`.`tav_subjects`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_summingup` AS SELECT * FROM `{{DB}}`.`tav_summingup`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_usersmentortype` AS SELECT * FROM `{{DB}}`.`tav_usersmentortype`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_userstypedoc` AS SELECT * FROM `{{DB}}`.`tav_userstypedoc`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_permission` AS SELECT * FROM `{{DB}}`.`tav_permission`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_permissionuser` AS SELECT * FROM `{{DB}}`.`tav_permissionuser`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_advertisement1` AS SELECT * FROM `{{DB}}`.`tav_advertisement1`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_methodology` AS SELECT * FROM `{{DB}}`.`tav_methodology`;
CREATE OR REPLACE SQL SECURITY DEFINER VIEW `{{DB}}_school`.`tav_updatearm` AS SELECT * FROM `{{DB}}`.`tav_updatearm`;

DELIMITER $$

-- ---------------------------------------------------------------------------------------
-- Triggers on the base tables: the mapping in step, writes across the region held
-- ---------------------------------------------------------------------------------------

DROP TRIGGER IF EXISTS `{{DB}}`.`tav_users_account_update`$$
CREATE TRIGGER `{{DB}}`.`tav_users_account_update` AFTER UPDATE ON `{{DB}}`.`tav_users`
FOR EACH ROW
BEGIN
    -- Only a coordinator's row has an account. A statement through the views reads
    -- tav_dbaccounts and so may not change it here: a pupil blocked or moved to the next class
    -- through them leaves it alone, and a coordinator's role, activity, school or municipality is
    -- changed by the centre on the tables or by changeRole, never by a statement on the views.
    IF (OLD.`roleID` = 7 OR NEW.`roleID` = 7)
       AND (NOT (NEW.`roleID` <=> OLD.`roleID`) OR NOT (NEW.`isActive` <=> OLD.`isActive`)
            OR NOT (NEW.`schoolID` <=> OLD.`schoolID`) OR NOT (NEW.`areaID` <=> OLD.`areaID`)) THEN
        UPDATE `{{DB}}`.`tav_dbaccounts`
           SET `schoolID` = NEW.`schoolID`, `areaID` = NEW.`areaID`,
               `active` = (NEW.`roleID` = 7 AND NEW.`isActive` > 0)
         WHERE `userID` = NEW.`id`;
    END IF;
END$$

DROP TRIGGER IF EXISTS `{{DB}}`.`tav_users_account_delete`$$
CREATE TRIGGER `{{DB}}`.`tav_users_account_delete` AFTER DELETE ON `{{DB}}`.`tav_users`
FOR EACH ROW
BEGIN
    UPDATE `{{DB}}`.`tav_dbaccounts` SET `active` = 0 WHERE `userID` = OLD.`id`;
END$$

-- A coordinator registers pupils (4) and school-stage experts (11); a coordinator (7) is
-- made only through changeRole, which gives him an account.
DROP TRIGGER IF EXISTS `{{DB}}`.`tav_users_insert_role`$$
CREATE TRIGGER `{{DB}}`.`tav_users_insert_role` BEFORE INSERT ON `{{DB}}`.`tav_users`
FOR EACH ROW
BEGIN
    IF NEW.`roleID` NOT IN (4, 11) AND EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts`
                                                WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Координатор регистрирует только участников и экспертов школьного этапа';
    END IF;
END$$

-- Accompanying persons: a coordinator changes only those of his municipality (and never the
-- placeholder 146); the centre's own accounts are not held.
DROP TRIGGER IF EXISTS `{{DB}}`.`tav_maintainer_insert_area`$$
CREATE TRIGGER `{{DB}}`.`tav_maintainer_insert_area` BEFORE INSERT ON `{{DB}}`.`tav_maintainer`
FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)
                  AND NOT (`active` = 1 AND `areaID` <=> NEW.`areaID`)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Сопровождающего другого муниципалитета изменить нельзя';
    END IF;
END$$

DROP TRIGGER IF EXISTS `{{DB}}`.`tav_maintainer_update_area`$$
CREATE TRIGGER `{{DB}}`.`tav_maintainer_update_area` BEFORE UPDATE ON `{{DB}}`.`tav_maintainer`
FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)
                  AND NOT (`active` = 1 AND `areaID` <=> OLD.`areaID` AND `areaID` <=> NEW.`areaID`
                           AND OLD.`id` <> 146 AND NEW.`id` = OLD.`id`)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Сопровождающего другого муниципалитета изменить нельзя';
    END IF;
END$$

DROP TRIGGER IF EXISTS `{{DB}}`.`tav_maintainer_delete_area`$$
CREATE TRIGGER `{{DB}}`.`tav_maintainer_delete_area` BEFORE DELETE ON `{{DB}}`.`tav_maintainer`
FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)
                  AND NOT (`active` = 1 AND `areaID` <=> OLD.`areaID` AND OLD.`id` <> 146)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Сопровождающего другого муниципалитета удалить нельзя';
    END IF;
END$$

-- A coordinator changes the requisites of his own school only.
DROP TRIGGER IF EXISTS `{{DB}}`.`tav_schools_update_own`$$
CREATE TRIGGER `{{DB}}`.`tav_schools_update_own` BEFORE UPDATE ON `{{DB}}`.`tav_schools`
FOR EACH ROW
BEGIN
    IF EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1)
                  AND NOT (`active` = 1 AND `schoolID` <=> OLD.`id` AND NEW.`id` = OLD.`id`)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Реквизиты другой школы изменить нельзя';
    END IF;
END$$

-- ---------------------------------------------------------------------------------------
-- Accounts (the centre's administrator and the routines below; granted to no coordinator)
-- ---------------------------------------------------------------------------------------

-- The account of an active mapping row of the connected client; NULL for any other client.
DROP FUNCTION IF EXISTS `{{DB}}`.`callerUserID`$$
CREATE FUNCTION `{{DB}}`.`callerUserID`() RETURNS INT
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    RETURN (SELECT `userID` FROM `{{DB}}`.`tav_dbaccounts`
             WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1);
END$$

-- A password nobody chose: ten letters and digits from the server's random source.
DROP FUNCTION IF EXISTS `{{DB}}`.`newSecret`$$
CREATE FUNCTION `{{DB}}`.`newSecret`() RETURNS VARCHAR(16)
    NO SQL SQL SECURITY DEFINER
BEGIN
    RETURN LEFT(REPLACE(REPLACE(REPLACE(TO_BASE64(RANDOM_BYTES(15)), '+', ''), '/', ''), '=', ''), 10);
END$$

-- Gives an account the rights listed in tav_dbgrants.
DROP PROCEDURE IF EXISTS `{{DB}}`.`accountGrant`$$
CREATE PROCEDURE `{{DB}}`.`accountGrant`(IN p_account VARCHAR(80))
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_done INT DEFAULT 0;
    DECLARE v_object VARCHAR(64);
    DECLARE v_kind VARCHAR(16);
    DECLARE v_privileges VARCHAR(400);
    DECLARE rights CURSOR FOR SELECT `objectName`, `kind`, `privileges` FROM `{{DB}}`.`tav_dbgrants`;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
    OPEN rights;
    grant_loop: LOOP
        FETCH rights INTO v_object, v_kind, v_privileges;
        IF v_done THEN
            LEAVE grant_loop;
        END IF;
        EXECUTE IMMEDIATE CONCAT('GRANT ', v_privileges, ' ON ',
                                 IF(v_kind = 'TABLE', '', CONCAT(v_kind, ' ')),
                                 '`{{DB}}_school`.`', v_object, '` TO ', QUOTE(p_account), '@''%''');
    END LOOP;
    CLOSE rights;
END$$

-- Creates (or re-creates) the account of a coordinator with the given password, or, with
-- NULL, with a password of the server's own that is mailed to him through the outbox and
-- comes into force once the mail is handed over. Returns nothing; raises for a user that is
-- not a coordinator.
DROP PROCEDURE IF EXISTS `{{DB}}`.`accountCreate`$$
CREATE PROCEDURE `{{DB}}`.`accountCreate`(IN p_userId INT, IN p_password VARCHAR(64))
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_account VARCHAR(80) DEFAULT CONCAT('{{DB}}_', p_userId);
    DECLARE v_role INT;
    DECLARE v_active INT;
    DECLARE v_school INT;
    DECLARE v_area INT;
    DECLARE v_email VARCHAR(128);
    DECLARE v_password VARCHAR(64) DEFAULT COALESCE(p_password, `{{DB}}`.`newSecret`());
    DECLARE v_statement TEXT;
    SELECT `roleID`, `isActive`, `schoolID`, `areaID`, `email`
      INTO v_role, v_active, v_school, v_area, v_email
      FROM `{{DB}}`.`tav_users` WHERE `id` = p_userId;
    IF v_role IS NULL OR v_role <> 7 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Учетная запись создается только для школьного координатора';
    END IF;
    SET v_statement = CONCAT('CREATE OR REPLACE USER ', QUOTE(v_account), '@''%'' IDENTIFIED VIA ed25519 USING PASSWORD(',
                             QUOTE(v_password), ')', IF(@@have_ssl = 'YES', ' REQUIRE SSL', ''),
                             ' WITH MAX_USER_CONNECTIONS 5');
    EXECUTE IMMEDIATE v_statement;
    CALL `{{DB}}`.`accountGrant`(v_account);
    INSERT INTO `{{DB}}`.`tav_dbaccounts` (`account`, `userID`, `schoolID`, `areaID`, `active`)
    VALUES (v_account, p_userId, v_school, v_area, v_active > 0)
    ON DUPLICATE KEY UPDATE `account` = VALUES(`account`), `schoolID` = VALUES(`schoolID`),
                            `areaID` = VALUES(`areaID`), `active` = VALUES(`active`);
    IF p_password IS NULL THEN
        INSERT INTO `{{DB}}`.`tav_outbox` (`userID`, `kind`, `recipient`, `secret`)
        VALUES (p_userId, 'first', COALESCE(v_email, ''), `{{DB}}`.`newSecret`());
    END IF;
END$$

-- Removes the account of a user (his rows stay; the mapping goes).
DROP PROCEDURE IF EXISTS `{{DB}}`.`accountDrop`$$
CREATE PROCEDURE `{{DB}}`.`accountDrop`(IN p_userId INT)
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_account VARCHAR(80);
    SELECT `account` INTO v_account FROM `{{DB}}`.`tav_dbaccounts` WHERE `userID` = p_userId;
    IF v_account IS NOT NULL THEN
        EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', QUOTE(v_account), '@''%''');
        DELETE FROM `{{DB}}`.`tav_dbaccounts` WHERE `userID` = p_userId;
    END IF;
END$$

-- Accounts for every coordinator who has none yet (active or blocked): the migration step.
-- Each gets a first password of the server's own through the outbox.
DROP PROCEDURE IF EXISTS `{{DB}}`.`accountsForCoordinators`$$
CREATE PROCEDURE `{{DB}}`.`accountsForCoordinators`()
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_done INT DEFAULT 0;
    DECLARE v_user INT;
    DECLARE coordinators CURSOR FOR
        SELECT U.`id` FROM `{{DB}}`.`tav_users` U
         WHERE U.`roleID` = 7
           AND NOT EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` A WHERE A.`userID` = U.`id`);
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
    OPEN coordinators;
    create_loop: LOOP
        FETCH coordinators INTO v_user;
        IF v_done THEN
            LEAVE create_loop;
        END IF;
        CALL `{{DB}}`.`accountCreate`(v_user, NULL);
    END LOOP;
    CLOSE coordinators;
END$$

-- Gives every account the rights of tav_dbgrants again (after that list changed).
DROP PROCEDURE IF EXISTS `{{DB}}`.`accountsRegrant`$$
CREATE PROCEDURE `{{DB}}`.`accountsRegrant`()
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_done INT DEFAULT 0;
    DECLARE v_account VARCHAR(80);
    DECLARE accounts CURSOR FOR SELECT `account` FROM `{{DB}}`.`tav_dbaccounts`;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
    OPEN accounts;
    grant_loop: LOOP
        FETCH accounts INTO v_account;
        IF v_done THEN
            LEAVE grant_loop;
        END IF;
        CALL `{{DB}}`.`accountGrant`(v_account);
    END LOOP;
    CLOSE accounts;
END$$

-- The mail sender: a mail was handed over. A reset or first password comes into force now,
-- on the account and (as the bcrypt hash the sender made) in tav_users; the stored password
-- is wiped either way.
DROP PROCEDURE IF EXISTS `{{DB}}`.`outboxDelivered`$$
CREATE PROCEDURE `{{DB}}`.`outboxDelivered`(IN p_id INT, IN p_hash VARCHAR(256))
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_kind VARCHAR(16);
    DECLARE v_user INT;
    DECLARE v_secret VARCHAR(64);
    DECLARE v_account VARCHAR(80);
    SELECT `kind`, `userID`, `secret` INTO v_kind, v_user, v_secret
      FROM `{{DB}}`.`tav_outbox` WHERE `id` = p_id AND `state` = 'queued';
    IF v_kind IN ('reset', 'first') AND v_secret IS NOT NULL THEN
        SELECT `account` INTO v_account FROM `{{DB}}`.`tav_dbaccounts` WHERE `userID` = v_user;
        IF v_account IS NOT NULL THEN
            EXECUTE IMMEDIATE CONCAT('ALTER USER ', QUOTE(v_account), '@''%'' IDENTIFIED VIA ed25519 USING PASSWORD(',
                                     QUOTE(v_secret), ')');
        END IF;
        IF p_hash IS NOT NULL AND p_hash <> '' THEN
            UPDATE `{{DB}}`.`tav_users` SET `password` = p_hash WHERE `id` = v_user;
        END IF;
    END IF;
    UPDATE `{{DB}}`.`tav_outbox` SET `state` = 'sent', `handed` = NOW(), `secret` = NULL
     WHERE `id` = p_id AND `state` = 'queued';
END$$

DROP PROCEDURE IF EXISTS `{{DB}}`.`outboxFailed`$$
CREATE PROCEDURE `{{DB}}`.`outboxFailed`(IN p_id INT, IN p_error VARCHAR(255))
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    UPDATE `{{DB}}`.`tav_outbox` SET `state` = 'failed', `error` = LEFT(p_error, 255), `secret` = NULL
     WHERE `id` = p_id AND `state` = 'queued';
END$$

-- ---------------------------------------------------------------------------------------
-- Routines of the views database (what the coordinators' and the sign-in account may call)
-- ---------------------------------------------------------------------------------------

-- Sign-in: the account of the active coordinator with this login; NULL when there is none.
DROP FUNCTION IF EXISTS `{{DB}}_school`.`signInAccount`$$
CREATE FUNCTION `{{DB}}_school`.`signInAccount`(p_login TEXT) RETURNS VARCHAR(80)
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    RETURN (SELECT A.`account` FROM `{{DB}}`.`tav_users` U
              JOIN `{{DB}}`.`tav_dbaccounts` A ON A.`userID` = U.`id`
             WHERE U.`email` = p_login AND U.`roleID` = 7 AND U.`isActive` > 0 AND A.`active` = 1
             ORDER BY U.`id` LIMIT 1);
END$$

-- A forgotten password: queues a new one of the server's own for the account with this login
-- (a coordinator's before anyone else's). Returns the outbox row to watch, 0 for an unknown
-- login. Nothing changes until the mail is handed over.
DROP FUNCTION IF EXISTS `{{DB}}_school`.`requestPasswordReset`$$
CREATE FUNCTION `{{DB}}_school`.`requestPasswordReset`(p_login TEXT) RETURNS INT
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_user INT;
    SELECT `id` INTO v_user FROM `{{DB}}`.`tav_users`
     WHERE `email` = p_login ORDER BY (`roleID` = 7 AND `isActive` > 0) DESC, `id` LIMIT 1;
    IF v_user IS NULL OR p_login IS NULL OR p_login = '' THEN
        RETURN 0;
    END IF;
    INSERT INTO `{{DB}}`.`tav_outbox` (`userID`, `kind`, `recipient`, `secret`)
    VALUES (v_user, 'reset', p_login, `{{DB}}`.`newSecret`());
    RETURN LAST_INSERT_ID();
END$$

-- What became of a queued mail: queued, sent or failed (empty for an unknown row).
DROP FUNCTION IF EXISTS `{{DB}}_school`.`outboxState`$$
CREATE FUNCTION `{{DB}}_school`.`outboxState`(p_id INT) RETURNS VARCHAR(16)
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    RETURN COALESCE((SELECT `state` FROM `{{DB}}`.`tav_outbox` WHERE `id` = p_id), '');
END$$

-- How many accounts anywhere in the region have this login, leaving out the account p_except.
DROP FUNCTION IF EXISTS `{{DB}}_school`.`loginTaken`$$
CREATE FUNCTION `{{DB}}_school`.`loginTaken`(p_login TEXT, p_except INT) RETURNS INT
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    IF `{{DB}}`.`callerUserID`() IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN (SELECT COUNT(`id`) FROM `{{DB}}`.`tav_users`
             WHERE `email` = p_login AND (p_except IS NULL OR `id` <> p_except));
END$$

-- How many applications anywhere in the region name this accompanying person.
DROP FUNCTION IF EXISTS `{{DB}}_school`.`maintainerUseCount`$$
CREATE FUNCTION `{{DB}}_school`.`maintainerUseCount`(p_id INT) RETURNS INT
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    IF `{{DB}}`.`callerUserID`() IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN (SELECT COUNT(*) FROM `{{DB}}`.`tav_application` WHERE `maintainerID` = p_id);
END$$

-- The school of the calling coordinator; raises for any other client.
DROP PROCEDURE IF EXISTS `{{DB}}`.`callerSchool`$$
CREATE PROCEDURE `{{DB}}`.`callerSchool`(OUT p_school INT)
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    SELECT `schoolID` INTO p_school FROM `{{DB}}`.`tav_dbaccounts`
     WHERE `account` = SUBSTRING_INDEX(USER(), '@', 1) AND `active` = 1;
    IF p_school IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Учетная запись не принадлежит действующему координатору школы';
    END IF;
END$$

-- Removes a user of the caller's school (a pupil, an expert or a coordinator) with all his
-- rows; a coordinator's account goes with him.
DROP PROCEDURE IF EXISTS `{{DB}}_school`.`tav_deleteUser`$$
CREATE PROCEDURE `{{DB}}_school`.`tav_deleteUser`(IN p_roleId INT, IN p_userId INT)
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_school INT;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;
    CALL `{{DB}}`.`callerSchool`(v_school);
    IF p_roleId NOT IN (4, 7, 11) OR NOT EXISTS (SELECT 1 FROM `{{DB}}`.`tav_users`
                                                  WHERE `id` = p_userId AND `schoolID` = v_school) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Пользователь с таким кодом и ролью не найден';
    END IF;
    -- The removal of the tables' own procedure (a routine of the same name may not call it).
    START TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM `{{DB}}`.`tav_users` WHERE `id` = p_userId AND `roleID` = p_roleId FOR UPDATE) THEN
        ROLLBACK;
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Пользователь с таким кодом и ролью не найден';
    END IF;
    DELETE FROM `{{DB}}`.`tav_users4add`          WHERE `usersID` = p_userId;
    DELETE FROM `{{DB}}`.`tav_users3add`          WHERE `user_id` = p_userId;
    DELETE FROM `{{DB}}`.`tav_userseducation`     WHERE `usersID` = p_userId;
    DELETE FROM `{{DB}}`.`tav_userseducation_reg` WHERE `usersID` = p_userId;
    DELETE FROM `{{DB}}`.`tav_application`        WHERE `userID`  = p_userId;
    DELETE FROM `{{DB}}`.`tav_application_reg`    WHERE `userID`  = p_userId;
    DELETE FROM `{{DB}}`.`tav_usersmentor`        WHERE `usersID` = p_userId;
    DELETE FROM `{{DB}}`.`tav_untestedwork`       WHERE `user_id` = p_userId;
    DELETE FROM `{{DB}}`.`tav_users`              WHERE `id`      = p_userId;
    COMMIT;
    CALL `{{DB}}`.`accountDrop`(p_userId);
END$$

-- Gives a user of the caller's school the role of a pupil (4), a coordinator (7) or a
-- school-stage expert (11). A new coordinator gets an account whose first password is
-- mailed to him; one who stops being a coordinator loses his account.
DROP PROCEDURE IF EXISTS `{{DB}}_school`.`changeRole`$$
CREATE PROCEDURE `{{DB}}_school`.`changeRole`(IN p_newRole INT, IN p_userId INT)
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_school INT;
    CALL `{{DB}}`.`callerSchool`(v_school);
    IF p_newRole IS NULL OR p_newRole NOT IN (4, 7, 11) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Координатор назначает только роли участника, школьного координатора и эксперта школьного этапа';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM `{{DB}}`.`tav_users`
                    WHERE `id` = p_userId AND `schoolID` = v_school AND `roleID` IN (4, 7, 11)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Пользователь не найден';
    END IF;
    UPDATE `{{DB}}`.`tav_users` SET `roleID` = p_newRole WHERE `id` = p_userId;
    IF p_newRole = 7 THEN
        -- Granting the new account EXECUTE on this very procedure looks it up again, which
        -- the server counts as a recursive call.
        SET @@session.max_sp_recursion_depth = GREATEST(@@session.max_sp_recursion_depth, 1);
        IF NOT EXISTS (SELECT 1 FROM `{{DB}}`.`tav_dbaccounts` WHERE `userID` = p_userId) THEN
            CALL `{{DB}}`.`accountCreate`(p_userId, NULL);
        END IF;
    ELSE
        CALL `{{DB}}`.`accountDrop`(p_userId);
    END IF;
END$$

-- The signed-in coordinator's own new password: in force on his account at once, its bcrypt
-- hash (made by the program) in tav_users for the centre's other systems, and a mail with it
-- queued for the centre's mail sender (ownPasswordMail names it).
DROP PROCEDURE IF EXISTS `{{DB}}_school`.`changeOwnPassword`$$
CREATE PROCEDURE `{{DB}}_school`.`changeOwnPassword`(IN p_password VARCHAR(64), IN p_hash VARCHAR(256))
    MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
    DECLARE v_user INT DEFAULT `{{DB}}`.`callerUserID`();
    DECLARE v_account VARCHAR(80);
    IF v_user IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Учетная запись не принадлежит действующему координатору школы';
    END IF;
    IF p_password IS NULL OR TRIM(p_password) = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Не введен пароль';
    END IF;
    SELECT `account` INTO v_account FROM `{{DB}}`.`tav_dbaccounts` WHERE `userID` = v_user;
    EXECUTE IMMEDIATE CONCAT('ALTER USER ', QUOTE(v_account), '@''%'' IDENTIFIED VIA ed25519 USING PASSWORD(',
                             QUOTE(p_password), ')');
    IF p_hash IS NOT NULL AND p_hash <> '' THEN
        UPDATE `{{DB}}`.`tav_users` SET `password` = p_hash WHERE `id` = v_user;
    END IF;
    -- He typed it, so it is in force already; the mail only tells it to his mailbox.
    INSERT INTO `{{DB}}`.`tav_outbox` (`userID`, `kind`, `recipient`, `secret`)
    SELECT v_user, 'change', COALESCE(`email`, ''), p_password FROM `{{DB}}`.`tav_users` WHERE `id` = v_user;
END$$

-- The caller's latest own-password mail, to watch with outboxState (0: none).
DROP FUNCTION IF EXISTS `{{DB}}_school`.`ownPasswordMail`$$
CREATE FUNCTION `{{DB}}_school`.`ownPasswordMail`() RETURNS INT
    READS SQL DATA SQL SECURITY DEFINER
BEGIN
    RETURN COALESCE((SELECT MAX(`id`) FROM `{{DB}}`.`tav_outbox`
                      WHERE `userID` = `{{DB}}`.`callerUserID`() AND `kind` = 'change'), 0);
END$$

DELIMITER ;
