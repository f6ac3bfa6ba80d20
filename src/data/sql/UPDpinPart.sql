-- A row of the PIN list edited in place; only accounts of the coordinator's school.
UPDATE `tav_users` SET `surname`=:surname, `name`=:name, `patronymic`=:patronymic, `IDhash`=:pin
WHERE `id`=:id and `schoolID`=:schoolID
