SELECT `statusparticipantID` FROM `tav_application`
			WHERE `educationlListID`=:eduID and `userID`=:userID and `levelolimpID`=:levelID and `periodID`=:periodID
