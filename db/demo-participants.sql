-- Participant tools: rows the demo needs besides db/demo.sql.
SET NAMES utf8mb4;

-- A pupil of school 12 without a patronymic (foreign citizen): every list shows his surname and
-- name. He applied for two olympiads and one regional event of the current year.
INSERT INTO `tav_users` (`id`, `roleID`, `surname`, `name`, `patronymic`, `phone`, `email`, `password`, `areaID`, `schoolID`, `dateCreate`, `isActive`) VALUES
    (1461, 4, 'Абрамян', 'Давид', NULL, NULL, 'abramyan.david@post.demo', '$2a$10$IzSPlyvRXu/LvHEqrBB6ne28Tg2GBDzBbttuENWccv1pN5P8kTX3G', 4, 12, '2026-09-03 10:00:00', 1);
INSERT INTO `tav_users4add` (`usersID`, `classStudy`, `birthday`, `citizenship`, `gender`, `snils`, `INN`, `usersTypeDocID`, `seriesDoc`, `numberDoc`, `issuedData`, `issued`, `ovz`) VALUES
    (1461, 9, '2011-03-14', 'Армения', 1, NULL, NULL, 3, NULL, NULL, NULL, NULL, 0);
INSERT INTO `tav_userseducation` (`usersID`, `educationListID`, `periodsID`, `classPart`) VALUES
    (1461, 3, 6, 9),
    (1461, 5, 6, 9);
INSERT INTO `tav_usersmentor` (`usersID`, `educationListID`, `periodsID`, `usersmentortypeID`, `surname`, `name`, `patronymic`, `placeOfwork`, `postWork`, `phone`, `email`) VALUES
    (1461, 3, 6, 1, 'Кротова', 'Елена', 'Викторовна', 'Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 1 г. Красноборска»', 'учитель начальных классов', '+7 (950) 257-44-45', 'e.krotova@school1.demo'),
    (1461, 5, 6, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO `tav_application` (`userID`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `statusparticipantID`, `result`, `classStudy`, `classPart`) VALUES
    (1461, 3, 1, 6, 4, 101, 2, 31.5, 9, 9),
    (1461, 5, 1, 6, 4, 101, 11, 48.0, 9, 9);
INSERT INTO `tav_userseducation_reg` (`usersID`, `educationListID`, `periodsID`, `classPart`) VALUES
    (1461, 3, 6, 9);
