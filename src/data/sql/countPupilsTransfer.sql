SELECT count(*) AS kol, COALESCE(SUM(B.`classStudy`=11),0) AS graduates
FROM `tav_users` A, `tav_users4add` B
WHERE A.`schoolID`=:schoolID
and A.`roleID`=4 and A.`id`=B.`usersID` and B.`classStudy` BETWEEN 1 AND 11
