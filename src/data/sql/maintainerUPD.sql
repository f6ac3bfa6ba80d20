UPDATE `tav_maintainer`
SET `surname`=:surname,`name`=:name,`patronymic`=:patronymic,`hotel`=:hotel,
`dateIn`=:dateIn,`dateOut`=:dateOut,`phone`=:phone,`post`=:post,
`educationalOrg`=:educationalOrg,`eMail`=:eMail
WHERE `id`=:id
