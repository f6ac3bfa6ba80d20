SELECT A.`id`,A.`name`,A.`fullname`,A.`adress`,A.`phone`,A.`email`,
B.`id` AS schoolstatusID
FROM `tav_schools` A
LEFT JOIN `tav_schoolstatus` B ON B.`id`=A.`schoolstatusID`
WHERE A.`id`=:schoolID
