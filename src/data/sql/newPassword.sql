UPDATE `tav_users` SET `password`=:NEWpassword WHERE `id`=:id
