SELECT `MenuItem`,`permission` FROM `tav_permissionuser` where `roleID`=:sessionRole
