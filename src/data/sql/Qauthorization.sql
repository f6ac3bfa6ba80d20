SELECT count(`id`) as countUser, `id`,`password`,
CONCAT_WS(' ',NULLIF(`surname`,''),NULLIF(`name`,''),NULLIF(`patronymic`,'')) as fio,
`schoolID`
FROM `tav_users`
WHERE `email` = :login
and `roleID`=:sessionRole
and `isActive`>0
group by `id`,`password`,`surname`,`name`,`patronymic`,`schoolID`
