SELECT `id`,`name` FROM `tav_periods`
WHERE `id`>=(SELECT min(`periodID`) FROM `tav_application`)
and `id`<=(SELECT max(`periodID`) FROM `tav_application`)
order by `id`
