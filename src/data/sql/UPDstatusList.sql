UPDATE `tav_application` A
JOIN JSON_TABLE(CONCAT('[', :idList, ']'), '$[*]' COLUMNS(`id` INT PATH '$')) L ON L.`id`=A.`id`
SET A.`statusparticipantID`=:statusID
WHERE A.`levelolimpID`=1
