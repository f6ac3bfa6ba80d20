SELECT count(*) as scored FROM `tav_application` A
WHERE (A.`result` IS NOT NULL or A.`statusparticipantID`<>:statusID)
and A.`id` in (SELECT L.`id` FROM JSON_TABLE(CONCAT('[', :idList, ']'), '$[*]' COLUMNS(`id` INT PATH '$')) L)
