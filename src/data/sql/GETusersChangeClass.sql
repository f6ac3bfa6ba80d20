SELECT B.`id` as userID, CONCAT_WS(' ',B.`surname`,B.`name`,B.`patronymic`) as FIO, A.`classStudy`
FROM `tav_users4add` A,`tav_users` B
WHERE B.`id`=A.`usersID`
and B.`roleID`=4
and B.`schoolID`=:schoolID
and B.`isActive`=1
order by A.`classStudy`,FIO
