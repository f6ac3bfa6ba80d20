SELECT `id`,`nameLevel` FROM `tav_levelolimp` order by `id`
