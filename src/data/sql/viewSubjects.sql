SELECT `id`,`name` FROM `tav_subjects` order by `name`
