SELECT I.`nameEdu` as nameEdu, A.`surname`,A.`name`,A.`patronymic`, F.`name` as actionarea,
CASE WHEN O.`hotel` = 1 THEN 'Да' WHEN O.`hotel` = 0 THEN 'Нет' ELSE 'Не опр.' END AS hotelU
,O.`dateIn`,O.`dateOut`,A.`phone`,
CASE WHEN J.`id` IS NULL THEN '' WHEN J.`hotel` = 1 THEN 'Да' WHEN J.`hotel` = 0 THEN 'Нет' ELSE 'Не опр.' END AS hotelM,
J.`surname` as surnameM, J.`name` as nameM, J.`patronymic` as patronymicM, J.`dateIn` as dateInM, J.`dateOut` as dateOutM,
J.`phone` as phoneM, J.`post`, J.`educationalOrg`, J.`eMail` as eMailM
FROM `tav_application` O
JOIN `tav_users` A ON O.`userID`=A.`id`
JOIN `tav_educationallist` I ON I.`id`=O.`educationlListID`
LEFT JOIN `tav_areas` F ON F.`id`=O.`actionareaID`
LEFT JOIN `tav_maintainer` J ON J.`id`=O.`maintainerID`
WHERE
O.`levelolimpID`=2
and A.`schoolID`=:schoolID
and A.`roleID`=4
and O.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and O.`educationlListID`=:eventID
order by nameEdu, A.`surname`, A.`name`, A.`patronymic`, O.`id`
