UPDATE `tav_usersmentor`
SET `usersmentortypeID`=:usersmentortypeID,`surname`=:surname,`name`=:name,`patronymic`=:patronymic,
`placeOfwork`=:placeOfwork,`postWork`=:postWork,`phone`=:phone,`email`=:email
WHERE `id`=:id
