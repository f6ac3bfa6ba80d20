SELECT D.`id`, CONCAT_WS(' ',A.`surname`,A.`name`,A.`patronymic`) as FIO,
C.`classStudy`,D.`classPart`, E.`nameEdu`, F.`nameLevel`, A.`id` as USERSID, E.`id` as EDUCATIONLISTID,
IF(D.`classPart`<=>C.`classStudy`,0,1) as partDiffers
FROM `tav_users` A, `tav_users4add` C, `tav_application` D, `tav_educationallist` E, `tav_levelolimp` F
WHERE A.`roleID`=4
and A.`isActive`=1
and A.`schoolID`=:schoolID
and C.`usersID`=A.`id`
and D.`userID`=A.`id`
and D.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and D.`educationlListID`=E.`id`
and F.`id`=D.`levelolimpID`
and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%') ESCAPE '!'
order by FIO
