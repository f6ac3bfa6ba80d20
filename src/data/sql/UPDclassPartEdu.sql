UPDATE `tav_userseducation` 
SET `classPart`=:classPart 
WHERE `usersID`=:usersID
and `educationListID`=:educationListID
and `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
