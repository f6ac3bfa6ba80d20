SELECT `id`,`name` FROM `tav_schools` WHERE `isActive`=1 and `area_id`=:areaID  order by`name`
