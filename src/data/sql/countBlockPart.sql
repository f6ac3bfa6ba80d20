SELECT count(*) as countRec
FROM `tav_users` A,`tav_users4add` B
WHERE A.`id`=B.`usersID`
and A.`roleID`=4
and A.`schoolID`=:schoolID
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
