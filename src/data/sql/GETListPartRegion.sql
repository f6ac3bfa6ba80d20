SELECT DISTINCT A.`id`, CONCAT_WS(' ',NULLIF(A.`surname`,''),NULLIF(A.`name`,''),NULLIF(A.`patronymic`,'')) as FIO,B.`classStudy`,
case when B.`ovz` = 1
            then 'Да'
            else 'Нет'
       end as ovz,
 A.`dateCreate`, A.`dateLastEnter`, A.`isActive`,
case when A.`isActive` = 1
            then 'Да'
            else 'Нет'
       end as ActiveCRT
FROM `tav_users` A,`tav_users4add` B
WHERE A.`schoolID`=:schoolID
and B.`classStudy`=:classStudy
and A.`roleID`=4
and A.`id`=B.`usersID`
order by FIO
