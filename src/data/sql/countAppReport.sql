SELECT count(*) as RecordCount
FROM `tav_application` A
JOIN `tav_users` B ON A.`userID`=B.`id`
JOIN `tav_educationallist` I ON A.`educationlListID`=I.`id`
WHERE
A.`levelolimpID`=2
and B.`schoolID`=:schoolID
and B.`roleID`=4
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and (:incompleteOnly = 0 or NOT EXISTS (SELECT 1 FROM `tav_users4add` C WHERE C.`usersID`=B.`id`))
