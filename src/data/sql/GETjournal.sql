SELECT E.`nameStatus`,CONCAT_WS(' ',B.`surname`,B.`name`,B.`patronymic`) as fio, A.`classStudy`, C.`fullname`,
concat(A.`educationlListID`,'-',A.`userID`,'-',YEAR(D.`dateEnd`)) as numberDiplom, A.`statusparticipantID`
FROM `tav_application` A, `tav_users` B, `tav_schools` C, `tav_periods` D, `tav_statusparticipant` E
WHERE A.`educationlListID`=:eduID
and A.`periodID`=:periodID
and A.`levelolimpID`=3
and B.`id`=A.`userID`
and B.`schoolID`=:schoolID
and C.`id`=B.`schoolID`
and D.`id`= A.`periodID`
and  A.`statusparticipantID`=E.`id`
order by A.`statusparticipantID`,B.`surname`,B.`name`,B.`patronymic`
