-- The yearly transfer of the school, recorded in the transfer's own transaction: a second one
-- in the same school year fails on the key (error 1062).
INSERT INTO `tav_classtransfer` (`schoolID`, `periodID`, `dateTransfer`, `userID`)
VALUES (:schoolID, COALESCE((SELECT `id` FROM `tav_periods` WHERE `active`=1), 0), NOW(), :userID)
