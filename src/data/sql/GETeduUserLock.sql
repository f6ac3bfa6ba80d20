-- The pupil's applications read locked inside a save, to compare with what the window read.
SELECT `educationListID`
 FROM `tav_userseducation`
 WHERE `usersID`=:userID
 and `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
 FOR UPDATE
