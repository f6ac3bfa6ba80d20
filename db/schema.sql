-- Tables of the regional olympiad database used by the school coordinator's workstation.
--
-- Load order (the loader picks the database)
--   schema.sql, procedures.sql, lookups.sql, demo.sql
--
-- Conventions
-- * utf8mb4 / utf8mb4_unicode_ci, InnoDB, valid for MariaDB 10.11 and MySQL 5.7 or later.
-- * Flags are TINYINT 0/1. Scores and thresholds are DOUBLE, so that a typed threshold such
--   as "15.01" compares equal to a stored score of 15.01 (FLOAT would round it).
-- * No foreign keys on purpose. Records are removed by the workstation in several separate
--   statements and by the procedure tav_deleteUser; besides, rows that name a missing
--   school kind, accompanying person or venue must be storable (the lists simply leave
--   them out), so referential checks would reject data the system is expected to hold.
-- * Columns that the inserts of the workstation leave out are nullable or have defaults,
--   so that every insert works under STRICT_TRANS_TABLES.
-- * Column spellings differ between tables (educationlListID, educationListID,
--   educationallistID, eduID, EduID); they are kept as the statements use them.

SET NAMES utf8mb4;

DROP TABLE IF EXISTS `tav_users`;
DROP TABLE IF EXISTS `tav_users3add`;
DROP TABLE IF EXISTS `tav_users4add`;
DROP TABLE IF EXISTS `tav_userstypedoc`;
DROP TABLE IF EXISTS `tav_roles`;
DROP TABLE IF EXISTS `tav_areas`;
DROP TABLE IF EXISTS `tav_schools`;
DROP TABLE IF EXISTS `tav_schoolstatus`;
DROP TABLE IF EXISTS `tav_studentsize`;
DROP TABLE IF EXISTS `tav_classtransfer`;
DROP TABLE IF EXISTS `tav_periods`;
DROP TABLE IF EXISTS `tav_educationallist`;
DROP TABLE IF EXISTS `tav_educationallist_reg`;
DROP TABLE IF EXISTS `tav_levelolimp`;
DROP TABLE IF EXISTS `tav_statusparticipant`;
DROP TABLE IF EXISTS `tav_subjects`;
DROP TABLE IF EXISTS `tav_userseducation`;
DROP TABLE IF EXISTS `tav_userseducation_reg`;
DROP TABLE IF EXISTS `tav_application`;
DROP TABLE IF EXISTS `tav_application_reg`;
DROP TABLE IF EXISTS `tav_usersmentor`;
DROP TABLE IF EXISTS `tav_usersmentortype`;
DROP TABLE IF EXISTS `tav_maintainer`;
DROP TABLE IF EXISTS `tav_winnermo`;
DROP TABLE IF EXISTS `tav_summingup`;
DROP TABLE IF EXISTS `tav_permission`;
DROP TABLE IF EXISTS `tav_permissionuser`;
DROP TABLE IF EXISTS `tav_advertisement1`;
DROP TABLE IF EXISTS `tav_methodology`;
DROP TABLE IF EXISTS `tav_untestedwork`;
DROP TABLE IF EXISTS `tav_updatearm`;

-- ---------------------------------------------------------------------------------------
-- Accounts
-- ---------------------------------------------------------------------------------------

-- One row per account of any role. The e-mail address is the login (unique).
-- Registration inserts name every column except IDhash, so the defaults below only
-- matter for rows made by other tools of the centre.
CREATE TABLE `tav_users` (
    `id`            INT          NOT NULL AUTO_INCREMENT,
    `roleID`        INT          NOT NULL DEFAULT 4,
    `surname`       VARCHAR(64)  NULL,
    `name`          VARCHAR(64)  NULL,
    `patronymic`    VARCHAR(64)  NULL,
    `phone`         VARCHAR(32)  NULL,
    `email`         VARCHAR(128) NULL,
    `password`      VARCHAR(256) NULL,
    `IDhash`        VARCHAR(256) NULL COMMENT 'PIN of the mobile personal account',
    `areaID`        INT          NULL,
    `schoolID`      INT          NULL,
    `dateCreate`    DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
    `dateLastEnter` DATE         NULL,
    -- New accounts are active; 0 blocks the account (sign-in requires isActive > 0).
    `isActive`      TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    -- The login: one account per address. db/indexes.sql adds it to an older database, once
    -- the duplicates are found and resolved (README).
    UNIQUE KEY `uq_users_email` (`email`),
    KEY `ix_users_school_role` (`schoolID`, `roleID`, `isActive`),
    KEY `ix_users_role` (`roleID`),
    KEY `ix_users_area` (`areaID`),
    KEY `ix_users_surname` (`surname`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Work place and post of staff accounts (experts, coordinators).
CREATE TABLE `tav_users3add` (
    `id`        INT          NOT NULL AUTO_INCREMENT,
    `user_id`   INT          NOT NULL,
    `placeWork` VARCHAR(255) NULL,
    `postWork`  VARCHAR(255) NULL,
    PRIMARY KEY (`id`),
    KEY `ix_users3add_user` (`user_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Personal data of a pupil, one row per pupil. Emergency registration fills only the
-- class, an estimated birthday, the document type and the issue date; the rest is
-- completed later, so everything else is nullable.
CREATE TABLE `tav_users4add` (
    `id`             INT          NOT NULL AUTO_INCREMENT,
    `usersID`        INT          NOT NULL,
    `classStudy`     INT          NULL,
    `birthday`       DATE         NULL,
    `citizenship`    VARCHAR(32)  NULL,
    -- 0 female, 1 male; unknown until the coordinator fills it in (exports show "Не опр.").
    `gender`         TINYINT      NULL,
    `snils`          VARCHAR(32)  NULL,
    `INN`            VARCHAR(32)  NULL,
    -- 1 is the passport of a citizen of the Russian Federation.
    `usersTypeDocID` INT          NULL DEFAULT 1,
    `seriesDoc`      VARCHAR(16)  NULL,
    `numberDoc`      VARCHAR(16)  NULL,
    `issuedData`     DATE         NULL,
    `issued`         VARCHAR(128) NULL,
    -- Limited health abilities: none unless stated.
    `ovz`            TINYINT      NULL DEFAULT 0,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_users4add_user` (`usersID`),
    KEY `ix_users4add_class` (`classStudy`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Lookups
-- ---------------------------------------------------------------------------------------

CREATE TABLE `tav_userstypedoc` (
    `id`      INT          NOT NULL AUTO_INCREMENT,
    `nameDoc` VARCHAR(128) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `tav_roles` (
    `id`       INT         NOT NULL AUTO_INCREMENT,
    `name`     VARCHAR(64) NOT NULL,
    `isActive` TINYINT     NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Municipalities of the region.
CREATE TABLE `tav_areas` (
    `id`   INT          NOT NULL AUTO_INCREMENT,
    `name` VARCHAR(128) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of school: 1 urban, 2 rural (the requisites dialog shows index + 1).
CREATE TABLE `tav_schoolstatus` (
    `id`   INT         NOT NULL AUTO_INCREMENT,
    `name` VARCHAR(64) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Educational organisations.
CREATE TABLE `tav_schools` (
    `id`             INT          NOT NULL AUTO_INCREMENT,
    `area_id`        INT          NULL,
    `name`           VARCHAR(250) NULL,
    `fullname`       VARCHAR(250) NULL,
    `adress`         VARCHAR(250) NULL,
    `phone`          VARCHAR(32)  NULL,
    `email`          VARCHAR(128) NULL,
    `schoolstatusID` INT          NULL DEFAULT 1,
    `isActive`       TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    KEY `ix_schools_area` (`area_id`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Pupil numbers reported by a school, one row per school. The save is an UPDATE only,
-- so a school needs its row before the coordinator can store figures.
CREATE TABLE `tav_studentsize` (
    `id`       INT NOT NULL AUTO_INCREMENT,
    `schoolID` INT NOT NULL,
    `class1`   INT NOT NULL DEFAULT 0,
    `class2`   INT NOT NULL DEFAULT 0,
    `class3`   INT NOT NULL DEFAULT 0,
    `class4`   INT NOT NULL DEFAULT 0,
    `class5`   INT NOT NULL DEFAULT 0,
    `class6`   INT NOT NULL DEFAULT 0,
    `class7`   INT NOT NULL DEFAULT 0,
    `class8`   INT NOT NULL DEFAULT 0,
    `class9`   INT NOT NULL DEFAULT 0,
    `class10`  INT NOT NULL DEFAULT 0,
    `class11`  INT NOT NULL DEFAULT 0,
    `ovz1`     INT NOT NULL DEFAULT 0,
    `ovz2`     INT NOT NULL DEFAULT 0,
    `ovz3`     INT NOT NULL DEFAULT 0,
    `ovz4`     INT NOT NULL DEFAULT 0,
    `ovz5`     INT NOT NULL DEFAULT 0,
    `ovz6`     INT NOT NULL DEFAULT 0,
    `ovz7`     INT NOT NULL DEFAULT 0,
    `ovz8`     INT NOT NULL DEFAULT 0,
    `ovz9`     INT NOT NULL DEFAULT 0,
    `ovz10`    INT NOT NULL DEFAULT 0,
    `ovz11`    INT NOT NULL DEFAULT 0,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_studentsize_school` (`schoolID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The yearly transfer of a school's pupils to the next class: one row per school and school
-- year (period), written in the transfer's own transaction. A second transfer of the same
-- year fails on the primary key, also when the first one's answer never reached the program.
-- Made with IF NOT EXISTS so that db/indexes.sql can add it to a database made before it.
CREATE TABLE IF NOT EXISTS `tav_classtransfer` (
    `schoolID`     INT      NOT NULL,
    `periodID`     INT      NOT NULL,
    `dateTransfer` DATETIME NOT NULL,
    `userID`       INT      NULL,
    PRIMARY KEY (`schoolID`, `periodID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- School years. Exactly one row has active = 1 (the current year); statements pick it by
-- sub-select. Ids grow with the years: the success report takes the ids between the
-- lowest and the highest period of the applications. The year of dateEnd is printed on
-- the diplomas, so dateEnd lies in the second calendar year of the school year.
CREATE TABLE `tav_periods` (
    `id`      INT         NOT NULL AUTO_INCREMENT,
    `name`    VARCHAR(32) NOT NULL,
    `active`  TINYINT     NOT NULL DEFAULT 0,
    `dateEnd` DATE        NULL,
    PRIMARY KEY (`id`),
    KEY `ix_periods_active` (`active`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Olympiads of the All-Russian olympiad. Second-tour entries carry "II" or "2" in the
-- name and are left out of most pickers; ElementarySchool = 1 marks primary-school ones.
CREATE TABLE `tav_educationallist` (
    `id`               INT          NOT NULL AUTO_INCREMENT,
    `nameEdu`          VARCHAR(255) NOT NULL,
    `PrefixEncrypt`    VARCHAR(16)  NULL COMMENT 'prefix of the work codes',
    `passingScore`     DOUBLE       NULL COMMENT 'passing score to the municipal stage',
    `ElementarySchool` TINYINT      NOT NULL DEFAULT 0,
    `isActive`         TINYINT      NOT NULL DEFAULT 1,
    `permissionDiplom` TINYINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (`id`),
    KEY `ix_educationallist_flags` (`isActive`, `ElementarySchool`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Regional events outside the All-Russian olympiad, per school year.
CREATE TABLE `tav_educationallist_reg` (
    `id`       INT          NOT NULL AUTO_INCREMENT,
    `nameEdu`  VARCHAR(255) NOT NULL,
    `idPeriod` INT          NULL,
    `isActive` TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    KEY `ix_educationallist_reg_period` (`idPeriod`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stages: 1 school, 2 municipal, 3 regional.
CREATE TABLE `tav_levelolimp` (
    `id`        INT         NOT NULL AUTO_INCREMENT,
    `nameLevel` VARCHAR(64) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Participant statuses.
CREATE TABLE `tav_statusparticipant` (
    `id`         INT         NOT NULL AUTO_INCREMENT,
    `nameStatus` VARCHAR(64) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Subject areas of school-stage experts.
CREATE TABLE `tav_subjects` (
    `id`   INT          NOT NULL AUTO_INCREMENT,
    `name` VARCHAR(128) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of mentor.
CREATE TABLE `tav_usersmentortype` (
    `id`         INT         NOT NULL AUTO_INCREMENT,
    `namementor` VARCHAR(64) NOT NULL,
    PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Choices and participation
-- ---------------------------------------------------------------------------------------

-- A pupil's chosen olympiads per school year; for an expert the same table links him to
-- subject areas (educationListID = tav_subjects.id, no period, no class).
-- The unique key keeps the class-of-participation sub-select of the school-stage list
-- down to one row. Expert rows have no period and are not constrained by it.
CREATE TABLE `tav_userseducation` (
    `id`              INT NOT NULL AUTO_INCREMENT,
    `usersID`         INT NOT NULL,
    `educationListID` INT NOT NULL,
    `periodsID`       INT NULL,
    `classPart`       INT NULL,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_userseducation` (`usersID`, `educationListID`, `periodsID`),
    KEY `ix_userseducation_period_edu` (`periodsID`, `educationListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A pupil's chosen regional events per school year.
CREATE TABLE `tav_userseducation_reg` (
    `id`              INT NOT NULL AUTO_INCREMENT,
    `usersID`         INT NOT NULL,
    `educationListID` INT NOT NULL,
    `periodsID`       INT NULL,
    `classPart`       INT NULL,
    PRIMARY KEY (`id`),
    KEY `ix_userseducation_reg_user` (`usersID`, `periodsID`),
    KEY `ix_userseducation_reg_edu` (`educationListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per pupil, olympiad, stage and school year (the unique key holds this; a
-- municipal record is never made twice for the same pupil and olympiad).
--
-- Defaults, chosen for the school-stage insert, which names only the pupil, olympiad,
-- period, areas, coordinator, hotel and classes, and whose rows are then read by lists
-- that join the stage, the status and the accompanying person without outer joins.
-- * levelolimpID 1. A new record is a school-stage record.
-- * statusparticipantID 2. Participant of the school stage, the status to which the
--   rating resets; the rating list joins tav_statusparticipant, so a missing status
--   would hide the pupil.
-- * maintainerID 146. The placeholder accompanying person "not assigned" (see
--   lookups.sql). The municipal record is a copy of the school-stage record, and the
--   application editing list joins tav_maintainer; with NULL here a freshly entered
--   pupil would never show up there, so no person could ever be assigned to him.
-- * result NULL. No score yet; NULL stays out of averages and passing-score checks
--   until a score is entered.
-- * hotel 0. No accommodation unless asked for.
-- * dateReg is the time the record was made.
CREATE TABLE `tav_application` (
    `id`                  INT      NOT NULL AUTO_INCREMENT,
    `userID`              INT      NOT NULL,
    `educationlListID`    INT      NOT NULL,
    `levelolimpID`        INT      NOT NULL DEFAULT 1,
    `periodID`            INT      NOT NULL,
    `areaID`              INT      NULL,
    `koordID`             INT      NULL,
    `actionareaID`        INT      NULL,
    `hotel`               TINYINT  NOT NULL DEFAULT 0,
    `dateIn`              DATE     NULL,
    `dateOut`             DATE     NULL,
    `maintainerID`        INT      NULL DEFAULT 146,
    `statusparticipantID` INT      NOT NULL DEFAULT 2,
    `result`              DOUBLE   NULL DEFAULT NULL,
    `dateReg`             DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
    `classStudy`          INT      NULL,
    `classPart`           INT      NULL,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_application` (`userID`, `educationlListID`, `levelolimpID`, `periodID`),
    KEY `ix_application_period_edu` (`periodID`, `educationlListID`, `levelolimpID`),
    KEY `ix_application_status` (`statusparticipantID`),
    KEY `ix_application_maintainer` (`maintainerID`),
    KEY `ix_application_area` (`areaID`),
    KEY `ix_application_actionarea` (`actionareaID`),
    KEY `ix_application_koord` (`koordID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Participation in regional events.
CREATE TABLE `tav_application_reg` (
    `id`              INT      NOT NULL AUTO_INCREMENT,
    `userID`          INT      NOT NULL,
    `educationListID` INT      NULL,
    `periodID`        INT      NULL,
    `classPart`       INT      NULL,
    `dateReg`         DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (`id`),
    KEY `ix_application_reg_user` (`userID`, `periodID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Mentor of a pupil per olympiad and school year. A bare row (pupil, olympiad, period) is
-- made for every chosen olympiad and filled in later. The mentor list joins the mentor
-- kinds, so the kind defaults to 1 ("Учитель"), which always exists; a bare row is then
-- listed and can be edited.
CREATE TABLE `tav_usersmentor` (
    `id`                INT          NOT NULL AUTO_INCREMENT,
    `usersID`           INT          NOT NULL,
    `educationListID`   INT          NOT NULL,
    `periodsID`         INT          NULL,
    `usersmentortypeID` INT          NOT NULL DEFAULT 1,
    `surname`           VARCHAR(32)  NULL,
    `name`              VARCHAR(32)  NULL,
    `patronymic`        VARCHAR(32)  NULL,
    `placeOfwork`       VARCHAR(128) NULL,
    `postWork`          VARCHAR(64)  NULL,
    `phone`             VARCHAR(32)  NULL,
    `email`             VARCHAR(128) NULL,
    PRIMARY KEY (`id`),
    KEY `ix_usersmentor_user` (`usersID`, `periodsID`, `educationListID`),
    KEY `ix_usersmentor_edu` (`educationListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Accompanying persons of a municipality. The row with id 146 is the placeholder "not
-- assigned" named by the default of tav_application.maintainerID; it belongs to no
-- municipality and is never listed in the accompanying-persons window.
CREATE TABLE `tav_maintainer` (
    `id`             INT          NOT NULL AUTO_INCREMENT,
    `areaID`         INT          NULL,
    `surname`        VARCHAR(32)  NULL,
    `name`           VARCHAR(32)  NULL,
    `patronymic`     VARCHAR(32)  NULL,
    `post`           VARCHAR(124) NULL,
    `educationalOrg` VARCHAR(255) NULL,
    `eMail`          VARCHAR(124) NULL,
    `phone`          VARCHAR(16)  NULL,
    `hotel`          TINYINT      NOT NULL DEFAULT 0,
    `dateIn`         DATE         NULL,
    `dateOut`        DATE         NULL,
    -- The insert of a new person does not name isActive: new persons are active.
    `isActive`       TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    KEY `ix_maintainer_area` (`areaID`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- School-stage rating
-- ---------------------------------------------------------------------------------------

-- Score thresholds of the school stage per municipality and olympiad. The rating window
-- only updates them, so every municipality needs a row per olympiad.
CREATE TABLE `tav_winnermo` (
    `id`             INT    NOT NULL AUTO_INCREMENT,
    `areaID`         INT    NOT NULL,
    `eduID`          INT    NOT NULL,
    `prizeWinnerMin` DOUBLE NULL,
    `prizeWinnerMax` DOUBLE NULL,
    `Winner`         DOUBLE NULL,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_winnermo` (`areaID`, `eduID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Groups of classes rated together per olympiad; gender and ovz are -1 for all,
-- otherwise 0 or 1.
CREATE TABLE `tav_summingup` (
    `id`       INT     NOT NULL AUTO_INCREMENT,
    `EduID`    INT     NOT NULL,
    `class1`   TINYINT NOT NULL DEFAULT 0,
    `class2`   TINYINT NOT NULL DEFAULT 0,
    `class3`   TINYINT NOT NULL DEFAULT 0,
    `class4`   TINYINT NOT NULL DEFAULT 0,
    `class5`   TINYINT NOT NULL DEFAULT 0,
    `class6`   TINYINT NOT NULL DEFAULT 0,
    `class7`   TINYINT NOT NULL DEFAULT 0,
    `class8`   TINYINT NOT NULL DEFAULT 0,
    `class9`   TINYINT NOT NULL DEFAULT 0,
    `class10`  TINYINT NOT NULL DEFAULT 0,
    `class11`  TINYINT NOT NULL DEFAULT 0,
    `gender`   TINYINT NOT NULL DEFAULT -1,
    `ovz`      TINYINT NOT NULL DEFAULT -1,
    `isActive` TINYINT NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    KEY `ix_summingup_edu` (`EduID`, `isActive`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Editing permission per olympiad; levelSchool = 1 opens the school-stage scores,
-- anything else (or no row) keeps them read-only.
CREATE TABLE `tav_permission` (
    `id`               INT     NOT NULL AUTO_INCREMENT,
    `educationlListID` INT     NOT NULL,
    `levelSchool`      TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY (`id`),
    UNIQUE KEY `uq_permission_edu` (`educationlListID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------------------
-- Workstation settings
-- ---------------------------------------------------------------------------------------

-- Menu permissions per role; permission 0 switches the menu item off.
CREATE TABLE `tav_permissionuser` (
    `id`         INT         NOT NULL AUTO_INCREMENT,
    `roleID`     INT         NOT NULL,
    `MenuItem`   VARCHAR(64) NOT NULL,
    `permission` INT         NOT NULL DEFAULT 1,
    PRIMARY KEY (`id`),
    KEY `ix_permissionuser_role` (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Announcement per role, shown after sign-in when isActive is 1. BodyAdv is RTF made of
-- single-byte characters; ColorCanvas is a 24-bit colour in blue-green-red order.
-- The workstation reads the first row of its role, so keep one row per role.
CREATE TABLE `tav_advertisement1` (
    `id`          INT        NOT NULL AUTO_INCREMENT,
    `roleID`      INT        NOT NULL,
    `isActive`    TINYINT    NOT NULL DEFAULT 0,
    `BodyAdv`     MEDIUMTEXT NULL,
    `ColorCanvas` INT        NOT NULL DEFAULT 16777215,
    `dateCreate`  DATETIME   NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (`id`),
    KEY `ix_advertisement1_role` (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Methodology and test materials; bodyFile is a file name on the centre's file server.
CREATE TABLE `tav_methodology` (
    `id`               INT          NOT NULL AUTO_INCREMENT,
    `educationlListID` INT          NOT NULL,
    `periodID`         INT          NOT NULL,
    `comment`          VARCHAR(512) NULL,
    `bodyFile`         VARCHAR(255) NOT NULL,
    PRIMARY KEY (`id`),
    KEY `ix_methodology_edu` (`educationlListID`),
    KEY `ix_methodology_period` (`periodID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Works uploaded by pupils; the workstation only counts them.
CREATE TABLE `tav_untestedwork` (
    `id`                INT          NOT NULL AUTO_INCREMENT,
    `user_id`           INT          NOT NULL,
    `educationallistID` INT          NOT NULL,
    `fileName`          VARCHAR(255) NULL,
    `dateLoad`          DATETIME     NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (`id`),
    KEY `ix_untestedwork_user` (`user_id`, `educationallistID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Current release of each workstation, per role. The coordinator's workstation compares
-- the text with its own file version, written as "v3.0.0 build 10".
CREATE TABLE `tav_updatearm` (
    `id`      INT         NOT NULL AUTO_INCREMENT,
    `roleID`  INT         NOT NULL,
    `Version` VARCHAR(64) NOT NULL,
    PRIMARY KEY (`id`),
    KEY `ix_updatearm_role` (`roleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
