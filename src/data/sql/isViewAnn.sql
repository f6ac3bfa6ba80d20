SELECT `isActive` FROM `tav_advertisement1` WHERE `roleID`=:sessionRole
