UPDATE `tav_users4add`   SET `classStudy`=:classStudy WHERE `usersID`=:userID
