SELECT count(id) as em, `password`,`id` FROM `tav_users`  WHERE `email` =:LOGINS
