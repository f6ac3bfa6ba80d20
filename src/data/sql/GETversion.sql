SELECT `Version` FROM `tav_updatearm` where `roleID`=:sessionRole
