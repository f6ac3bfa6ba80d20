SELECT B.`classStudy`,count(A.`id`) as kol
FROM `tav_users` A,`tav_users4add` B
WHERE B.`usersID`=A.`id`
and A.`roleID`=4
and A.`isActive`=1
and A.`schoolID`=:schoolID
group by B.`classStudy`
ORDER BY B.`classStudy`
