SELECT B.`id`, CONCAT_WS(' ', B.`surname`, B.`name`, B.`patronymic`) as FIO, C.`classStudy`
FROM `tav_userseducation` A,`tav_users` B, `tav_users4add` C
WHERE B.`roleID`=4
and B.`isActive`=1
and A.`usersID`=B.`id`
and C.`usersID`=B.`id`
and A.`educationListID`=:eduID
and A.`periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1) and B.`schoolID`=:schoolID
and B.`id` NOT IN (SELECT P.`userID` FROM `tav_application` P
 WHERE P.`levelolimpID`=1 and P.`educationlListID`=:eduID and P.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1))
order by FIO
