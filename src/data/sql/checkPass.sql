SELECT count(`id`) as countUser, `id`,`password`
FROM `tav_users`
WHERE `email` = :login
and `isActive`>0
group by `id`,`password`,`surname`,`name`,`patronymic`
