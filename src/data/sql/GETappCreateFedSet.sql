SELECT B.`id`, CONCAT_WS(' ', A.`surname`, A.`name`, A.`patronymic`) as FIO
FROM `tav_users` A, `tav_application` B
where A.`id`=B.`userID`
and A.`schoolID`=:schoolID
and A.`roleID`=4 
and B.educationlListID=:eduID1
and B.`levelolimpID`=2
and B.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
order by FIO
