-- Municipal-stage applications of the demo: an accompanying person who needed a hotel and has
-- stopped travelling (drawn silver over the hotel colour), and venue, dates and persons for part
-- of the current year's History applications (the rest still wait for the coordinator).
INSERT INTO `tav_maintainer` (`id`, `areaID`, `surname`, `name`, `patronymic`, `post`, `educationalOrg`, `eMail`, `phone`, `hotel`, `dateIn`, `dateOut`, `isActive`) VALUES
    (11, 4, 'Белова', 'Марина', 'Олеговна', 'учитель истории и обществознания', 'Муниципальное бюджетное общеобразовательное учреждение «Ильинская средняя общеобразовательная школа»', 'belova.mo@school2.demo', '8-921-377-40-18', 1, '2025-11-25', '2025-11-26', 0);

UPDATE `tav_application`
SET `actionareaID` = 1, `hotel` = 1, `dateIn` = '2026-11-25', `dateOut` = '2026-11-26', `maintainerID` = 2
WHERE `id` IN (1811, 1812, 1813) AND `levelolimpID` = 2;
