SELECT YEAR(D.`dateEnd`) as year , C.`fullname`
FROM `tav_application` A, `tav_users` B, `tav_schools` C, `tav_periods` D
WHERE A.`id`=:idApp  and B.`id`=A.`userID` and C.`id`=B.`schoolID` and D.`id`= A.`periodID`
