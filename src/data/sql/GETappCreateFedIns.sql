INSERT INTO `tav_application`
(`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`, `classPart`) 
SELECT `userID`, `classStudy`,`educationlListID`, 2 as levelolimpID, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, :statusID as statusparticipantID, 0 as result, NOW(), `classPart`
FROM `tav_application` WHERE `id`=:id
