SELECT count(*) as kol FROM `tav_users` A,`tav_users4add` B
WHERE A.`schoolID`=:schoolID and B.`classStudy`=:classStudy and A.`roleID`=4 and A.`id`=B.`usersID`
