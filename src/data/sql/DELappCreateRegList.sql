DELETE A FROM `tav_application` A
JOIN JSON_TABLE(CONCAT('[', :idList, ']'), '$[*]' COLUMNS(`id` INT PATH '$')) L ON L.`id`=A.`id`
