SELECT `id`,`name` FROM `tav_areas` order by `name`
