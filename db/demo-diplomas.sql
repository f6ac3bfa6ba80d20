-- Demo rows of the diplomas: regional-stage results of the current school year (period 6)
-- with statuses 4 (participant), 7 (winner) and 10 (prize-winner) for an event of each
-- layout: mathematics (the common template), the Maxwell and Euler olympiads (templates of
-- their own) and elementary-school mathematics (one template per status).
-- Loaded after demo.sql; ids of new rows come from AUTO_INCREMENT.

SET NAMES utf8mb4;

-- Events with templates of their own (35-37 and 49-50 by the diploma layouts).
INSERT INTO `tav_educationallist` (`id`, `nameEdu`, `PrefixEncrypt`, `passingScore`, `ElementarySchool`, `isActive`, `permissionDiplom`) VALUES
    (35, 'Олимпиада имени Дж. К. Максвелла по физике', 'MAX', NULL, 0, 1, 1),
    (49, 'Олимпиада имени Леонарда Эйлера по математике', 'EIL', NULL, 0, 1, 1);

-- Regional stage (level 3) of school 12, and one pupil of school 15.
INSERT INTO `tav_application` (`userID`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `maintainerID`, `statusparticipantID`, `result`, `dateReg`, `classStudy`, `classPart`) VALUES
    (1213, 12, 3, 6, 4, 101, 1, 0, 146, 7,  38.5, '2027-01-20 10:00:00', 10, 10),
    (1215, 12, 3, 6, 4, 101, 1, 0, 146, 10, 31.0, '2027-01-20 10:00:00', 10, 10),
    (1219, 12, 3, 6, 4, 101, 1, 0, 146, 10, 29.5, '2027-01-20 10:00:00', 10, 10),
    (1225, 12, 3, 6, 4, 101, 1, 0, 146, 4,  17.0, '2027-01-20 10:00:00', 11, 11),
    (1187, 12, 3, 6, 4, 101, 1, 0, 146, 4,  12.5, '2027-01-20 10:00:00', 9, 9),
    (1280, 12, 3, 6, 4, 102, 1, 0, 146, 10, 30.0, '2027-01-20 10:00:00', 8, 8),
    (1148, 35, 3, 6, 4, 101, 1, 0, 146, 7,  44.0, '2027-02-03 10:00:00', 7, 7),
    (1166, 35, 3, 6, 4, 101, 1, 0, 146, 10, 36.0, '2027-02-03 10:00:00', 8, 8),
    (1172, 35, 3, 6, 4, 101, 1, 0, 146, 4,  21.0, '2027-02-03 10:00:00', 8, 8),
    (1174, 49, 3, 6, 4, 101, 1, 0, 146, 7,  52.0, '2027-02-10 10:00:00', 8, 8),
    (1178, 49, 3, 6, 4, 101, 1, 0, 146, 10, 40.0, '2027-02-10 10:00:00', 8, 8),
    (1166, 49, 3, 6, 4, 101, 1, 0, 146, 4,  25.0, '2027-02-10 10:00:00', 8, 8),
    (1078, 27, 3, 6, 4, 101, 1, 0, 146, 7,  48.0, '2027-03-15 10:00:00', 4, 4),
    (1079, 27, 3, 6, 4, 101, 1, 0, 146, 10, 41.0, '2027-03-15 10:00:00', 4, 4),
    (1081, 27, 3, 6, 4, 101, 1, 0, 146, 4,  30.0, '2027-03-15 10:00:00', 4, 4),
    (1087, 27, 3, 6, 4, 101, 1, 0, 146, 10, 39.0, '2027-03-15 10:00:00', 4, 4);

-- Works uploaded for the regional stage; Каримова (1187) uploaded none, so she gets no
-- certificate and is named in the closing message. Elementary events need no uploaded work.
INSERT INTO `tav_untestedwork` (`user_id`, `educationallistID`, `fileName`, `dateLoad`) VALUES
    (1213, 12, 'work_12_1213_6.pdf', '2027-01-20 14:05:00'),
    (1215, 12, 'work_12_1215_6.pdf', '2027-01-20 14:06:00'),
    (1219, 12, 'work_12_1219_6.pdf', '2027-01-20 14:07:00'),
    (1225, 12, 'work_12_1225_6.pdf', '2027-01-20 14:08:00'),
    (1280, 12, 'work_12_1280_6.pdf', '2027-01-20 14:09:00'),
    (1148, 35, 'work_35_1148_6.pdf', '2027-02-03 15:00:00'),
    (1166, 35, 'work_35_1166_6.pdf', '2027-02-03 15:01:00'),
    (1172, 35, 'work_35_1172_6.pdf', '2027-02-03 15:02:00'),
    (1174, 49, 'work_49_1174_6.pdf', '2027-02-10 15:00:00'),
    (1178, 49, 'work_49_1178_6.pdf', '2027-02-10 15:01:00'),
    (1166, 49, 'work_49_1166_6.pdf', '2027-02-10 15:02:00');
