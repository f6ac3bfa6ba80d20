SELECT `MenuItem`,`permission` FROM `tav_permissionuser` where `roleID`=7
