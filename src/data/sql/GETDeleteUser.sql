SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic`,
A.`phone`,A.`email`, C.`name` as nameRole, C.`id` as RoleID
FROM `tav_users` A, `tav_roles` C
WHERE A.`roleID`= C.`id`
and A.`schoolID`=:schoolID
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
order by A.`surname`
