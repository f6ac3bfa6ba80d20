SELECT count(*) as countRec
FROM `tav_users` A, `tav_roles` C
WHERE A.`roleID` != 54279
and A.`schoolID`=:schoolID
and A.`roleID`=C.`id`
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
