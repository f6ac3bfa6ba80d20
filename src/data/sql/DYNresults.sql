SELECT A.`userID`,A.`educationlListID`,A.`levelolimpID`,A.`periodID`,A.`statusparticipantID`
FROM `tav_application` A, `tav_users` B
WHERE FIND_IN_SET(A.`educationlListID`, :eduList) > 0
and A.`levelolimpID` in (1,2,3)
and A.`userID`=B.`id` and B.`schoolID`=:schoolID
and A.`userID` in (SELECT `userID` FROM `tav_application` WHERE FIND_IN_SET(`educationlListID`, :eduList) > 0 and FIND_IN_SET(`statusparticipantID`, :statusList) > 0)
