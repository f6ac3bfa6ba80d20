UPDATE `tav_users`
SET `surname`=:surname,`name`=:name,`patronymic`=:patronymic,`phone`=:phone
WHERE `id`=:id
