SELECT `name` FROM `tav_areas` WHERE `id`=:areaID
