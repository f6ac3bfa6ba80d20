SELECT B.`id`, CONCAT_WS(' ', A.`surname`, A.`name`, A.`patronymic`) as FIO, B.`classStudy`, B.`result`
FROM `tav_users` A, `tav_application` B
where A.`id`=B.`userID`
and A.`schoolID`=:schoolID
and A.`roleID`=4
and B.educationlListID=:eduID1
and B.`levelolimpID`=1
and B.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and B.`userID` NOT IN (SELECT C.`userID`
                       FROM  `tav_application` C
                       where  C.educationlListID=:eduID2
                       and C.`levelolimpID`=2
                       and C.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1))
order by FIO
