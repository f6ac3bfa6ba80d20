SELECT count(*) as kol
FROM `tav_users` A,`tav_users4add` B
WHERE A.`roleID`=4
and A.`schoolID`=:schoolID
and A.`id` NOT in (select `usersID` from `tav_userseducation` where `periodsID`=:periodID)
and A.`isActive`=1
and B.`usersID`=A.`id`
