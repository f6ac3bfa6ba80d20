SELECT `surname`,`name`,`patronymic`,`phone`,`email` FROM `tav_users` WHERE `id`=:userID
