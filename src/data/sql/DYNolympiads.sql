SELECT `nameEdu`,`id` FROM `tav_educationallist` WHERE FIND_IN_SET(`id`, :eduList) > 0
order by `id`
