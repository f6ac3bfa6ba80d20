UPDATE `tav_users4add`
SET `citizenship`=:citizenship,`gender`=:gender,`classStudy`=:classStudy,
`birthday`=:birthday,`snils`=:snils,`INN`=:INN,`usersTypeDocID`=:usersTypeDocID,`seriesDoc`=:seriesDoc,
`numberDoc`=:numberDoc,`issuedData`=:issuedData,`issued`=:issued,`ovz`=:ovz
WHERE `id`=:id
