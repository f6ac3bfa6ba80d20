SELECT A.`id`,B.`classStudy`,A.`surname`,A.`name` as nameP,A.`patronymic`,
A.`phone`,A.`email`,
case when A.`isActive` = 1
            then 'Да'
            else 'Нет'
       end as isActiveCRT, A.`isActive`
FROM `tav_users` A,`tav_users4add` B
WHERE A.`id`=B.`usersID`
and A.`roleID`=4
and A.`schoolID`=:schoolID
and UPPER(A.`surname`) LIKE UPPER(:searchSTR) ESCAPE '!'
order by A.`surname`
