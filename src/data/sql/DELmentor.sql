DELETE FROM `tav_usersmentor`
 WHERE `usersID`=:userID 
and `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
