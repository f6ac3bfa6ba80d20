UPDATE `tav_users4add` SET `classStudy`=:newClassStudy
where `usersID` =:userID
