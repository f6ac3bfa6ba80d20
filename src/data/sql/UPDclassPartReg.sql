UPDATE `tav_application_reg` SET `classPart`=:classPart  WHERE `userID`=:userID and `periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
