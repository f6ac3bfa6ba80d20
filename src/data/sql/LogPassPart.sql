SELECT `id`,`surname`,`name`,`patronymic`,`email`
FROM `tav_users`
WHERE `schoolID`=:schoolID
and UPPER(`surname`) LIKE concat('%',UPPER(:searchString),'%') ESCAPE '!'
ORDER BY `surname`
