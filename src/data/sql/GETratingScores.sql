SELECT A.`id`, A.`result`
FROM `tav_application` A
JOIN `tav_users` B ON B.`id`=A.`userID`
WHERE B.`schoolID`=:schoolID
and FIND_IN_SET(A.`classStudy`, :classList) > 0
and A.`levelolimpID`=1 and B.`roleID`=4 and B.`isActive`=1
and A.`educationlListID`=:eduID
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and (:gender < 0 or EXISTS (SELECT 1 FROM `tav_users4add` C WHERE C.`usersID`=A.`userID` and C.`gender`=:gender))
and (:ovz < 0 or EXISTS (SELECT 1 FROM `tav_users4add` C WHERE C.`usersID`=A.`userID` and C.`ovz`=:ovz))
