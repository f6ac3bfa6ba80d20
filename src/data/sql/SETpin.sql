UPDATE `tav_users` SET `IDhash`=:newPassword  WHERE `id`=:id
