UPDATE `tav_application` SET `classPart`=:classPart  WHERE `id`=:id
