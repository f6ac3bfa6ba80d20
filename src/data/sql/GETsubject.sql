SELECT `id`,`nameEdu` as name, `passingScore`
FROM `tav_educationallist`
WHERE `ElementarySchool`=0 and `isActive`=1 and (`nameEdu` NOT LIKE '%II%')  and (`nameEdu` NOT LIKE '%2%') order by name
