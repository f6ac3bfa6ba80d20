SELECT `surname`,`name`,`patronymic`,`post`,`educationalOrg`,`eMail`,`phone`,
case when `hotel`=1
            then 'Да'
            else 'Нет'
       end as hotel,
`dateIn`,`dateOut`,`isActive`,`id`,`hotel` as hotel1,
case when `isActive`=1
            then 'Да'
            else 'Нет'
       end as isActiveCRT
FROM `tav_maintainer`
WHERE `id`!=146
and `areaID`=:areaID
order by `surname`,`name`,`patronymic`
