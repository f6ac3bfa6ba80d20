INSERT INTO `tav_application`
(`userID`,`classStudy`, `educationlListID`, `levelolimpID`, `periodID`, `areaID`, `koordID`, `actionareaID`, `hotel`, `dateIn`, `dateOut`, `maintainerID`, `statusparticipantID`, `result`,`dateReg`, `classPart`)
SELECT A.`userID`, A.`classStudy`, A.`educationlListID`, 2 as levelolimpID, A.`periodID`, A.`areaID`, A.`koordID`, A.`actionareaID`, A.`hotel`, A.`dateIn`, A.`dateOut`, A.`maintainerID`, :statusID as statusparticipantID, 0 as result, A.`dateReg`, A.`classPart`
FROM `tav_application` A
WHERE A.`id` in (SELECT L.`id` FROM JSON_TABLE(CONCAT('[', :idList, ']'), '$[*]' COLUMNS(`id` INT PATH '$')) L)
ORDER BY A.`id`
