SELECT A.`userID`,B.`surname`,B.`name`,B.`patronymic`,C.`name` as areaName, D.`fullname`
FROM `tav_application` A , `tav_users` B, `tav_areas` C,`tav_schools` D
WHERE FIND_IN_SET(A.`educationlListID`, :eduList) > 0
and FIND_IN_SET(A.`statusparticipantID`, :statusList) > 0
and B.`schoolID`=:schoolID
and A.`userID`=B.`id` and A.`areaID`=C.`id` and D.`id`=B.`schoolID`
GROUP BY A.`userID`,B.`surname`,B.`name`,B.`patronymic`,C.`id`,C.`name`,D.`fullname`
ORDER BY MIN(A.`statusparticipantID`),B.`surname`,B.`name`,B.`patronymic`,A.`userID`,C.`id`
