SELECT `areaID` FROM `tav_users` WHERE `id`=:userID
