INSERT INTO `tav_userseducation_reg`(`usersID`, `educationListID`, `periodsID`,`classPart`)
VALUES (:userID,:educationListID,(SELECT `id` FROM `tav_periods` WHERE `active`=1),:classPart)
