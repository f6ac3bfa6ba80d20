SELECT A.`id`, D.`name` as subject, CONCAT_WS(' ', A.`surname`, A.`name`, A.`patronymic`) as FIO, A.`phone`, A.`email`, A.`isActive`,
case when A.`isActive`=1 then 'Да'
            else 'Нет'
       end as isActiveCRT
 FROM `tav_users` A, `tav_userseducation` C, `tav_subjects` D
 WHERE A.`roleID`=11
 and D.`id`=C.`educationListID`
 and C.`usersID`=A.`id`
 and A.`schoolID`=:schoolID
 order by FIO
