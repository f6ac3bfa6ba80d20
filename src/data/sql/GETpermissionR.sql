SELECT `levelSchool`  FROM `tav_permission` WHERE `educationlListID`=:eduID
