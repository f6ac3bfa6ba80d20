UPDATE `tav_application`
SET `classStudy`=:classStudy
WHERE `userID`= :userID
and `periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
