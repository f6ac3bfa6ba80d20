SELECT `fullname` FROM `tav_schools` WHERE `area_id`=:areaID order by `fullname`
