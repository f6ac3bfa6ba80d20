-- Tables and indexes of the statements, for a database made before they existed. Generated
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


CREATE TABLE IF NOT EXISTS `tav_classtransfer` (
    `schoolID`     INT      NOT NULL,
    `periodID`     INT      NOT NULL,
    `dateTransfer` DATETIME NOT NULL,
    `userID`       INT      NULL,
    PRIMARY KEY (`schoolID`, `periodID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CALL `kevran_add_index`('tav_users', 'uq_users_email', 'UNIQUE KEY `uq_users_email` (`email`)');
CALL `kevran_add_index`('tav_users', 'ix_users_school_role', 'KEY `ix_users_school_role` (`schoolID`, `roleID`, `isActive`)');
CALL `kevran_add_index`('tav_users', 'ix_users_role', 'KEY `ix_users_role` (`roleID`)');
CALL `kevran_add_index`('tav_users', 'ix_users_area', 'KEY `ix_users_area` (`areaID`)');
CALL `kevran_add_index`('tav_users', 'ix_users_surname', 'KEY `ix_users_surname` (`surname`)');

CALL `kevran_add_index`('tav_users3add', 'ix_users3add_user', 'KEY `ix_users3add_user` (`user_id`)');

CALL `kevran_add_index`('tav_users4add', 'uq_users4add_user', 'UNIQUE KEY `uq_users4add_user` (`usersID`)');
CALL `kevran_add_index`('tav_users4add', 'ix_users4add_class', 'KEY `ix_users4add_class` (`classStudy`)');

CALL `kevran_add_index`('tav_schools', 'ix_schools_area', 'KEY `ix_schools_area` (`area_id`, `isActive`)');

CALL `kevran_add_index`('tav_studentsize', 'uq_studentsize_school', 'UNIQUE KEY `uq_studentsize_school` (`schoolID`)');

CALL `kevran_add_index`('tav_periods', 'ix_periods_active', 'KEY `ix_periods_active` (`active`)');

CALL `kevran_add_index`('tav_educationallist', 'ix_educationallist_flags', 'KEY `ix_educationallist_flags` (`isActive`, `ElementarySchool`)');

CALL `kevran_add_index`('tav_educationallist_reg', 'ix_educationallist_reg_period', 'KEY `ix_educationallist_reg_period` (`idPeriod`)');

CALL `kevran_add_index`('tav_userseducation', 'uq_userseducation', 'UNIQUE KEY `uq_userseducation` (`usersID`, `educationListID`, `periodsID`)');
CALL `kevran_add_index`('tav_userseducation', 'ix_userseducation_period_edu', 'KEY `ix_userseducation_period_edu` (`periodsID`, `educationListID`)');

CALL `kevran_add_index`('tav_userseducation_reg', 'ix_userseducation_reg_user', 'KEY `ix_userseducation_reg_user` (`usersID`, `periodsID`)');
CALL `kevran_add_index`('tav_userseducation_reg', 'ix_userseducation_reg_edu', 'KEY `ix_userseducation_reg_edu` (`educationListID`)');

CALL `kevran_add_index`('tav_application', 'uq_application', 'UNIQUE KEY `uq_application` (`userID`, `educationlListID`, `levelolimpID`, `periodID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_period_edu', 'KEY `ix_application_period_edu` (`periodID`, `educationlListID`, `levelolimpID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_status', 'KEY `ix_application_status` (`statusparticipantID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_maintainer', 'KEY `ix_application_maintainer` (`maintainerID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_area', 'KEY `ix_application_area` (`areaID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_actionarea', 'KEY `ix_application_actionarea` (`actionareaID`)');
CALL `kevran_add_index`('tav_application', 'ix_application_koord', 'KEY `ix_application_koord` (`koordID`)');

CALL `kevran_add_index`('tav_application_reg', 'ix_application_reg_user', 'KEY `ix_application_reg_user` (`userID`, `periodID`)');

CALL `kevran_add_index`('tav_usersmentor', 'ix_usersmentor_user', 'KEY `ix_usersmentor_user` (`usersID`, `periodsID`, `educationListID`)');
CALL `kevran_add_index`('tav_usersmentor', 'ix_usersmentor_edu', 'KEY `ix_usersmentor_edu` (`educationListID`)');

CALL `kevran_add_index`('tav_maintainer', 'ix_maintainer_area', 'KEY `ix_maintainer_area` (`areaID`, `isActive`)');

CALL `kevran_add_index`('tav_winnermo', 'uq_winnermo', 'UNIQUE KEY `uq_winnermo` (`areaID`, `eduID`)');

CALL `kevran_add_index`('tav_summingup', 'ix_summingup_edu', 'KEY `ix_summingup_edu` (`EduID`, `isActive`)');

CALL `kevran_add_index`('tav_permission', 'uq_permission_edu', 'UNIQUE KEY `uq_permission_edu` (`educationlListID`)');

CALL `kevran_add_index`('tav_permissionuser', 'ix_permissionuser_role', 'KEY `ix_permissionuser_role` (`roleID`)');

CALL `kevran_add_index`('tav_advertisement1', 'ix_advertisement1_role', 'KEY `ix_advertisement1_role` (`roleID`)');

CALL `kevran_add_index`('tav_methodology', 'ix_methodology_edu', 'KEY `ix_methodology_edu` (`educationlListID`)');
CALL `kevran_add_index`('tav_methodology', 'ix_methodology_period', 'KEY `ix_methodology_period` (`periodID`)');

CALL `kevran_add_index`('tav_untestedwork', 'ix_untestedwork_user', 'KEY `ix_untestedwork_user` (`user_id`, `educationallistID`)');

CALL `kevran_add_index`('tav_updatearm', 'ix_updatearm_role', 'KEY `ix_updatearm_role` (`roleID`)');

DROP PROCEDURE `kevran_add_index`;
