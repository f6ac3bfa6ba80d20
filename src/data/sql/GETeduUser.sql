SELECT `educationListID`
 FROM `tav_userseducation`
 WHERE `usersID`=:userID
 and `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
