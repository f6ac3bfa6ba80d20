-- A row of the logins list edited in place; only accounts of the coordinator's school.
UPDATE `tav_users` SET `surname`=:surname, `name`=:name, `patronymic`=:patronymic, `email`=:email
WHERE `id`=:id and `schoolID`=:schoolID
