SELECT `name` FROM `tav_schools` WHERE `id`=:schoolID
