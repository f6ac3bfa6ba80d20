SELECT `id`,`nameEdu`,`PrefixEncrypt` FROM `tav_educationallist` WHERE `isActive`=1  and `ElementarySchool`=0 order by `nameEdu`
