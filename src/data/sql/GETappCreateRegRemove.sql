DELETE FROM `tav_application` WHERE `id`=:id
