UPDATE `tav_users` A
JOIN `tav_users4add` B ON B.`usersID`=A.`id`
SET A.`isActive`=0
WHERE A.`schoolID`=:schoolID
and A.`roleID`=4 and B.`classStudy`=11
