SELECT `id`,`name`,`active` FROM `tav_periods`
