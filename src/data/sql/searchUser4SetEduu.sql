SELECT D.`classStudy`, A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`
FROM `tav_users` A,  `tav_users4add` D
WHERE A.`id`=D.`usersID`
and A.roleID=4 and A.isActive=1
and A.schoolID=:schoolID
and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%') ESCAPE '!'
order by A.`surname`
