INSERT INTO `tav_users`(`roleID`, `surname`, `name`, `patronymic`, `phone`,
`email`, `password`, `areaID`, `schoolID`, `dateCreate`, `dateLastEnter`, `isActive`)
		VALUES (4,:surname,:name,:patronymic,:phone,:email,:passwordHash,
		:areaID,:schoolID,NOW(),NOW(),1)
