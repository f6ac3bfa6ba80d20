INSERT INTO `tav_maintainer`
(`areaID`, `surname`, `name`, `patronymic`, `hotel`, `dateIn`, `dateOut`, `phone`,
`post`, `educationalOrg`, `eMail`, `isActive`)
VALUES (:areaID,:surname,:name,:patronymic,COALESCE(:hotel,0),:dateIn,:dateOut,:phone,
:post,:educationalOrg,:eMail,1)
