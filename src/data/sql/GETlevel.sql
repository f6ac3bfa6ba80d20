SELECT `id`,`nameLevel` FROM `tav_levelolimp`
