UPDATE `tav_educationallist` SET `passingScore`=:passingScore  WHERE `id`=:id
