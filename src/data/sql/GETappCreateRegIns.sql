INSERT INTO `tav_application`(`userID`, `educationlListID`, `periodID`, `levelolimpID`, `areaID`,
`koordID`, `actionareaID`, `hotel`,`classStudy`,`classPart`)
SELECT :userID, :eduID, P.`id`, 1,
(SELECT `areaID` FROM `tav_users` WHERE `id`=:koordID), :koordID, (SELECT `areaID` FROM `tav_users` WHERE `id`=:koordID), 0, :classStudy,
(SELECT `classPart` FROM `tav_userseducation` WHERE `usersID`=:userID and `educationListID`=:eduID and `periodsID`=P.`id`)
FROM `tav_periods` P WHERE P.`active`=1 and :userID IS NOT NULL and :eduID IS NOT NULL
