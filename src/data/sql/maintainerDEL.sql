DELETE FROM `tav_maintainer` WHERE `id`=:id
