-- The pupil's additional data read locked inside a save, to compare with what the window read.
SELECT `id`, `citizenship`, `gender`, `classStudy`, `birthday`, `snils`, `INN`,  `usersTypeDocID`, `seriesDoc`, `numberDoc`, `issuedData`, `issued`, `ovz`
FROM `tav_users4add`
WHERE `id`=:id
FOR UPDATE
