SELECT A.`id`,A.`surname`,A.`name` as nameP,A.`patronymic` ,A.`phone`,A.`email`, A.`roleID`,C.`name` as roleCRT
FROM `tav_users` A, `tav_roles` C
WHERE A.`roleID` != 54279
and A.`SchoolID`=:SchoolID
and A.`roleID`=C.`id`
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
order by A.`surname`
