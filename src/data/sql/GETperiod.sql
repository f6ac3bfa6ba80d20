SELECT `id`,`name`,`active` FROM `tav_periods` order by `id`
