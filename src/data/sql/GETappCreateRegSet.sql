SELECT A.`id`, CONCAT_WS(' ', B.`surname`, B.`name`, B.`patronymic`) as FIO, A.`classStudy`, A.`result`, A.`statusparticipantID`
FROM `tav_application` A, `tav_users` B
WHERE A.`levelolimpID`=1
and A.`educationlListID`=:eduID
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and A.`userID`=B.`id` and
B.`schoolID`=:schoolID
order by FIO
