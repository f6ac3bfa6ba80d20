UPDATE `tav_users4add` B
JOIN `tav_users` A ON A.`id`=B.`usersID`
SET B.`classStudy`=B.`classStudy`+1
WHERE A.`schoolID`=:schoolID
and A.`roleID`=4 and B.`classStudy` BETWEEN 1 AND 10
