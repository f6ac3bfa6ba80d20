UPDATE `tav_users` SET `isActive`=0 where `id`=:userID
