SELECT `id`,`surname`,`name`,`patronymic`,`IDhash`
FROM `tav_users`
WHERE `schoolID`=:schoolID
and UPPER(`surname`) LIKE concat('%',UPPER(:searchString),'%') ESCAPE '!'
ORDER BY `surname`
