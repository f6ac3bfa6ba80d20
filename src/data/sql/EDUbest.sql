SELECT `id`,`nameEdu`
FROM `tav_educationallist`
WHERE  `isActive`=1
and `permissionDiplom`=1
and (`nameEdu` NOT LIKE '%II%')
and (`nameEdu` NOT LIKE '%2%')
order by `nameEdu`
