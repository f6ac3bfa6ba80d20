INSERT INTO `tav_userseducation`(`usersID`, `educationListID`)
SELECT CAST(:userID AS SIGNED), CAST(:subjectID AS SIGNED) FROM DUAL
WHERE :userID IS NOT NULL and :subjectID IS NOT NULL
