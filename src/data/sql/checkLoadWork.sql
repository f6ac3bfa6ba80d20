SELECT count(*) as kol FROM `tav_untestedwork`
WHERE `user_id`=:userID
and `educationallistID`=:eduID
