SELECT A.`id` FROM `tav_users` A, `tav_users4add` B
WHERE A.`schoolID`=:schoolID
and A.`roleID`=4 and A.`id`=B.`usersID` and B.`classStudy`=:classStudy
order by A.`id`
