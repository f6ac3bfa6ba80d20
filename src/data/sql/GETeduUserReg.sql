SELECT `educationListID`
FROM `tav_userseducation_reg`
WHERE `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and `usersID`=:userID
