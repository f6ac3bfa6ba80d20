SELECT A.`id`, CONCAT_WS(' ', B.`surname`, B.`name`, B.`patronymic`) as fio, B.`phone`,
A.`actionareaID`, D.`name` as nameAreaAction,
A.`hotel`,
case when A.`hotel` = 1
            then 'Да'
            else 'Нет'
       end as hotelSCR,
IFNULL(A.`dateIn`,DATE(NOW())) as dateIn, IFNULL(A.`dateOut`,DATE(NOW())) as dateOut,
CONCAT_WS(' ', C.`surname`, C.`name`, C.`patronymic`) as fioM, C.`id` as maintainerID
FROM `tav_application` A
JOIN `tav_users` B ON A.`userID`=B.`id`
LEFT JOIN `tav_maintainer` C ON C.`id`=A.`maintainerID`
LEFT JOIN `tav_areas` D ON A.`actionareaID`=D.`id`
WHERE B.schoolID=:schoolID
and A.`educationlListID`=:eduID
and A.`levelolimpID`=2
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1) 
order by fio
