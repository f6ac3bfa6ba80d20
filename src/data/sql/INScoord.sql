INSERT INTO `tav_users`(`roleID`, `surname`, `name`,
`patronymic`, `phone`, `email`, `password`, `areaID`,
`schoolID`, `dateCreate`, `dateLastEnter`, `isActive`)
VALUES (11, :surname, :name, :patronymic, :phone,
:email, :passwordC, :areaID, :schoolID,
:dateCreate, :dateLastEnter, 1)
