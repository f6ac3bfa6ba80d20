SELECT C.`name`,B.`nameEdu`,A.`comment`,A.`bodyFile` 
FROM `tav_methodology` A , `tav_educationallist` B, `tav_periods` C
WHERE A.`educationlListID`=B.`id`
and A.`periodID`=C.`id`
ORDER BY C.`name`,B.`nameEdu`
