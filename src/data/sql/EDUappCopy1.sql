SELECT `id`,`nameEdu` FROM `tav_educationallist` WHERE `ElementarySchool`=0 order by `nameEdu`
