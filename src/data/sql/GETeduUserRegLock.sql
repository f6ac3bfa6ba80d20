-- The pupil's regional applications read locked inside a save, to compare with what the window read.
SELECT `educationListID`
FROM `tav_userseducation_reg`
WHERE `periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and `usersID`=:userID
FOR UPDATE
