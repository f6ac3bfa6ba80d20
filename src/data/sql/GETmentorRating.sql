SELECT A.`usersID`, B.`namementor`, A.`surname`, A.`name`, A.`patronymic`, A.`placeOfwork`, A.`postWork`
FROM `tav_usersmentor` A
JOIN `tav_usersmentortype` B ON B.`id`=A.`usersmentortypeID`
JOIN `tav_users` U ON U.`id`=A.`usersID`
WHERE U.`schoolID`=:schoolID
and A.`educationListID`=:eduID
and A.`periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
order by A.`id`
