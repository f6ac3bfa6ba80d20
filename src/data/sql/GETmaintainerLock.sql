SELECT `id` FROM `tav_maintainer` WHERE `id`=:id FOR UPDATE
