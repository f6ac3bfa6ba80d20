UPDATE `tav_users` SET `password`=:newPassword  WHERE `id`=:id
