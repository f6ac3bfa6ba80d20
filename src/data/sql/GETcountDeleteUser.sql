SELECT count(*) as countRec
FROM `tav_users` A, `tav_roles` C
WHERE A.`roleID`= C.`id`
and A.`schoolID`=:schoolID
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
