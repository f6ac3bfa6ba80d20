SELECT A.`id` as appID ,B.`id` as userID, B.`surname`,B.`name`,B.`patronymic` ,C.`name` as nameArea, A.`statusparticipantID`,D.`nameStatus`,A.`classPart` as classStudy
FROM `tav_application` A ,`tav_users` B, `tav_areas` C, `tav_statusparticipant` D
WHERE A.`educationlListID`=:eduID
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and A.`levelolimpID`=3
and B.`id`=A.`userID`
and B.`schoolID`=:schoolID
and C.`id`=A.`areaID`
and A.`statusparticipantID`=D.`id`
order by A.`result` DESC
