UPDATE `tav_application` P
JOIN `tav_users` A ON A.`id`=P.`userID`
JOIN `tav_users4add` B ON B.`usersID`=A.`id`
SET P.`classStudy`=B.`classStudy`+1
WHERE A.`schoolID`=:schoolID
and A.`roleID`=4 and B.`classStudy` BETWEEN 1 AND 10
and P.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
