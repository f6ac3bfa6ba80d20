SELECT B.`surname` as param1, B.`name` as param2, B.`patronymic` as param3,
CASE WHEN C.`id` IS NULL THEN '' WHEN C.`gender` = 1 THEN 'М' WHEN C.`gender` = 0 THEN 'Ж' ELSE 'Не опр.' END as param4,
C.`birthday` as param5, C.`citizenship` as param6,
CASE WHEN C.`id` IS NULL THEN '' WHEN C.`ovz` = 1 THEN 'Имеются' WHEN C.`ovz` = 0 THEN 'Не имеются' ELSE 'Не опр.' END as param7,
D.`fullname` as param8, A.`classStudy` as param9, E.`nameStatus` as param10, A.`result` as param11,
case when D.`adress` IS NULL or D.`adress` = '' then 'Не определен' else D.`adress` end as param12,
D.`name` as param13, J.`name` as param14, A.`classStudy` as param15, A.`classPart` as param151, I.`nameEdu` as param16,
CASE WHEN A.`hotel` = 1 THEN 'Да' WHEN A.`hotel` = 0 THEN 'Нет' ELSE 'Не опр.' END as param17,
A.`dateIn` as param18, A.`dateOut` as param19, B.`phone` as param20,
F.`namementor` as param21, F.`surname` as param22, F.`name` as param23, F.`patronymic` as param24, F.`placeOfwork` as param25, F.`postWork` as param26, J.`name` as param27,
L.`surname` as param28, L.`name` as param29, L.`patronymic` as param30,
CASE WHEN L.`id` IS NULL THEN '' WHEN L.`hotel` = 1 THEN 'Да' WHEN L.`hotel` = 0 THEN 'Нет' ELSE 'Не опр.' END AS param31,
L.`post` as param32, L.`educationalOrg` as param33, L.`eMail` as param34, L.`phone` as param35, L.`dateIn` as param36, L.`dateOut` as param37
FROM `tav_application` A
JOIN `tav_users` B ON A.`userID`=B.`id`
JOIN `tav_educationallist` I ON A.`educationlListID`=I.`id`
LEFT JOIN `tav_users4add` C ON C.`id`=(SELECT MIN(C2.`id`) FROM `tav_users4add` C2 WHERE C2.`usersID`=B.`id`)
LEFT JOIN `tav_schools` D ON D.`id`=B.`schoolID`
LEFT JOIN `tav_statusparticipant` E ON E.`id`=A.`statusparticipantID`
LEFT JOIN `tav_areas` J ON J.`id`=A.`actionareaID`
LEFT JOIN (SELECT M.`UsersID`, M.`educationListID`, M.`periodsID`,
GROUP_CONCAT(IFNULL(T.`namementor`, '') ORDER BY M.`id` SEPARATOR '\n') as namementor,
GROUP_CONCAT(IFNULL(M.`surname`, '') ORDER BY M.`id` SEPARATOR '\n') as surname,
GROUP_CONCAT(IFNULL(M.`name`, '') ORDER BY M.`id` SEPARATOR '\n') as name,
GROUP_CONCAT(IFNULL(M.`patronymic`, '') ORDER BY M.`id` SEPARATOR '\n') as patronymic,
GROUP_CONCAT(IFNULL(M.`placeOfwork`, '') ORDER BY M.`id` SEPARATOR '\n') as placeOfwork,
GROUP_CONCAT(IFNULL(M.`postWork`, '') ORDER BY M.`id` SEPARATOR '\n') as postWork
FROM `tav_usersmentor` M LEFT JOIN `tav_usersmentortype` T ON T.`id`=M.`usersmentortypeID`
GROUP BY M.`UsersID`, M.`educationListID`, M.`periodsID`) F
ON F.`UsersID`=A.`userID` and F.`educationListID`=A.`educationlListID` and F.`periodsID`=A.`periodID`
LEFT JOIN `tav_maintainer` L ON L.`id`=A.`maintainerID`
WHERE
A.`levelolimpID`=2
and B.`schoolID`=:schoolID
and B.`roleID`=4
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and A.`educationlListID`=:eventID
order by param16, param1, param2, param3, A.`id`
