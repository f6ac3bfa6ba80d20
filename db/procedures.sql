-- Stored procedures called by the workstation with CALL, and functions its statements call.
-- Load with the mariadb (or mysql) command-line client, which understands DELIMITER.
-- Both run with the caller's rights (SQL SECURITY INVOKER), so they do not depend on the
-- account that happened to load this file.
-- Parameters carry a p_ prefix. Names are compared without regard to case, and inside a
-- routine a parameter hides a column of the same name, so a parameter called userId
-- would turn "WHERE userID = userId" into a condition that is always true.

SET NAMES utf8mb4;

DROP PROCEDURE IF EXISTS `tav_deleteUser`;
DROP PROCEDURE IF EXISTS `changeRole`;
DROP FUNCTION IF EXISTS `loginTaken`;
DROP FUNCTION IF EXISTS `maintainerUseCount`;

DELIMITER $$

-- Removes a user and every row that belongs to him, all or nothing.
-- p_roleId must be the user's current role: a list that was read before someone changed
-- the role must not delete an account of another kind. An unknown user or a role that
-- does not match is reported as an error, and any failure rolls the whole removal back.
CREATE PROCEDURE `tav_deleteUser`(IN p_roleId INT, IN p_userId INT)
    MODIFIES SQL DATA
    SQL SECURITY INVOKER
BEGIN
    DECLARE v_found INT DEFAULT 0;

    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        ROLLBACK;
        RESIGNAL;
    END;

    START TRANSACTION;

    SELECT COUNT(*) INTO v_found
      FROM `tav_users`
     WHERE `id` = p_userId AND `roleID` = p_roleId
       FOR UPDATE;

    IF v_found = 0 THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Пользователь с таким кодом и ролью не найден';
    END IF;

    DELETE FROM `tav_users4add`          WHERE `usersID` = p_userId;
    DELETE FROM `tav_users3add`          WHERE `user_id` = p_userId;
    DELETE FROM `tav_userseducation`     WHERE `usersID` = p_userId;
    DELETE FROM `tav_userseducation_reg` WHERE `usersID` = p_userId;
    DELETE FROM `tav_application`        WHERE `userID`  = p_userId;
    DELETE FROM `tav_application_reg`    WHERE `userID`  = p_userId;
    DELETE FROM `tav_usersmentor`        WHERE `usersID` = p_userId;
    DELETE FROM `tav_untestedwork`       WHERE `user_id` = p_userId;
    DELETE FROM `tav_users`              WHERE `id`      = p_userId;

    COMMIT;
END$$

-- Gives a user another role. Only existing roles are accepted, and an unknown user is an
-- error rather than a silent no-op, so the window learns that nothing changed.
CREATE PROCEDURE `changeRole`(IN p_newRole INT, IN p_userId INT)
    MODIFIES SQL DATA
    SQL SECURITY INVOKER
BEGIN
    IF NOT EXISTS (SELECT 1 FROM `tav_roles` WHERE `id` = p_newRole) THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Такой роли нет в справочнике ролей';
    END IF;

    IF NOT EXISTS (SELECT 1 FROM `tav_users` WHERE `id` = p_userId) THEN
        SIGNAL SQLSTATE '45000'
            SET MESSAGE_TEXT = 'Пользователь не найден';
    END IF;

    UPDATE `tav_users` SET `roleID` = p_newRole WHERE `id` = p_userId;
END$$

-- How many accounts have this login, leaving out the account p_except. The coordinators'
-- views database has a function of the same name that counts across every school while
-- they see only their own; this one serves a connection to the tables themselves.
CREATE FUNCTION `loginTaken`(p_login TEXT, p_except INT) RETURNS INT
    READS SQL DATA
    SQL SECURITY INVOKER
BEGIN
    RETURN (SELECT COUNT(`id`) FROM `tav_users`
             WHERE `email` = p_login AND (p_except IS NULL OR `id` <> p_except));
END$$

-- How many applications name this accompanying person (likewise).
CREATE FUNCTION `maintainerUseCount`(p_id INT) RETURNS INT
    READS SQL DATA
    SQL SECURITY INVOKER
BEGIN
    RETURN (SELECT COUNT(*) FROM `tav_application` WHERE `maintainerID` = p_id);
END$$

DELIMITER ;
