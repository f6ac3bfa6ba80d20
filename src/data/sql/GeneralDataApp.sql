SELECT `id`, `citizenship`, `gender`, `classStudy`, `birthday`, `snils`, `INN`,  `usersTypeDocID`, `seriesDoc`, `numberDoc`, `issuedData`, `issued`, `ovz` 
FROM `tav_users4add` 
WHERE `usersID`=:usersID
