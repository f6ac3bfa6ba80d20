SELECT CONCAT_WS(' ', B.`surname`, B.`name`, B.`patronymic`) as fio, C.`classStudy`,
CONCAT(IFNULL((SELECT `PrefixEncrypt` FROM `tav_educationallist` WHERE `id`=:eduID),''),'_',B.`id`) as CODEuser
FROM  `tav_users` B, `tav_application` C
WHERE C.`educationlListID`=:eduID
and C.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and C.`userID`=B.`id`
and B.`isActive`=1
and C.`levelolimpID`=1
and B.`schoolID`=:schoolID
order by  C.`classStudy`,fio
