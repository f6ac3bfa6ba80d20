SELECT B.`nameEdu`, C.`surname`, C.`name`, C.`patronymic`, A.`classStudy`, A.`classPart`, D.`name` as areaName, A.`result`,
case when E.`usersID` is null then '' when E.`gender` = 0 then 'Ж' when E.`gender` = 1 then 'М' else 'Не опр.' end as gender,
case when E.`usersID` is null then '' when E.`ovz` = 1 then 'Имеются' when E.`ovz` = 0 then 'Не имеются' else 'Не опр.' end as ovz,
F.`nameStatus`, E.`birthday`, E.`citizenship`, G.`fullname`, E.`snils`, G.`adress`, C.`email`, C.`phone`, C.`id`, B.`id` as idEdu,
I.fioMentor, I.mailMentor, I.phoneMentor
FROM `tav_application` A
JOIN `tav_educationallist` B ON B.`id`=A.`educationlListID`
JOIN `tav_users` C ON C.`id`=A.`userID`
LEFT JOIN `tav_areas` D ON D.`id`=A.`areaID`
LEFT JOIN `tav_users4add` E ON E.`usersID`=A.`userID`
JOIN `tav_statusparticipant` F ON F.`id`=A.`statusparticipantID`
JOIN `tav_schools` G ON G.`id`=C.`schoolID`
LEFT JOIN (SELECT M.`usersID`, M.`educationListID`, M.`periodsID`,
  GROUP_CONCAT(CONCAT_WS(' ', M.`surname`, M.`name`, M.`patronymic`) ORDER BY M.`id` SEPARATOR '\n') as fioMentor,
  GROUP_CONCAT(IFNULL(M.`email`, '') ORDER BY M.`id` SEPARATOR '\n') as mailMentor,
  GROUP_CONCAT(IFNULL(M.`phone`, '') ORDER BY M.`id` SEPARATOR '\n') as phoneMentor
  FROM `tav_usersmentor` M GROUP BY M.`usersID`, M.`educationListID`, M.`periodsID`) I
  ON I.`usersID`=A.`userID` and I.`educationListID`=A.`educationlListID` and I.`periodsID`=A.`periodID`
WHERE FIND_IN_SET(A.`educationlListID`, :eduList) > 0
and A.`levelolimpID`=:levelID
and A.`periodID`=:periodID
and C.`schoolID`=:schoolID
and FIND_IN_SET(A.`classStudy`, :classList) > 0
order by B.`nameEdu`, A.`result`, A.`classStudy`, C.`surname`, C.`name`, C.`patronymic` DESC
