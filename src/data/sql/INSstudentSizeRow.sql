INSERT IGNORE INTO `tav_studentsize` (`schoolID`) VALUES (:schoolID)
