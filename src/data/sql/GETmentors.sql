SELECT A.`id`,B.nameEdu,C.namementor  , A.`surname`, A.`name`, A.`patronymic`,
A.`placeOfwork`, A.`postWork`,A.`usersmentortypeID`,`phone`,`email`
FROM `tav_usersmentor` A, `tav_educationallist` B, `tav_usersmentortype` C
WHERE C.`id`=A.`usersmentortypeID`
and A.`educationListID`=B.`id`
and A.`UsersID`=:UsersID
and A.`periodsID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
order by B.nameEdu
