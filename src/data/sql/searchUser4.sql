SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`,D.`classStudy`
FROM `tav_users` A, tav_users4add D
WHERE A.`roleID`=4 and A.`isActive`=1
and A.`schoolID`=:schoolID
and A.`id`=D.`usersID`
and UPPER(A.`surname`) LIKE concat('%',UPPER(:searchString),'%') ESCAPE '!'
order by A.`surname`
