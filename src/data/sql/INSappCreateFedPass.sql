INSERT INTO `tav_application`
(`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`, `classPart`)
SELECT B.`userID`, B.`classStudy`, B.`educationlListID`, 2 as levelolimpID, B.`periodID`, B.`areaID`, B.`koordID`, B.`actionareaID`, B.`hotel`, B.`dateIn`, B.`dateOut`, B.`maintainerID`, :statusID as statusparticipantID, 0 as result, NOW(), B.`classPart`
FROM `tav_application` B, `tav_users` A
WHERE B.levelolimpID=1
and A.`id`=B.`userID`
and A.`schoolID`=:schoolID
and A.`roleID`=4
and B.`result`>=(SELECT `passingScore` FROM `tav_educationallist` WHERE `id`=:eduID2)
and B.`educationlListID`=:eduID1 and B.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
and NOT EXISTS (SELECT 1 FROM `tav_application` C
                WHERE C.`userID`=B.`userID` and C.`educationlListID`=B.`educationlListID`
                and C.`levelolimpID`=2 and C.`periodID`=B.`periodID`)
