UPDATE `tav_schools`
SET `name`=:name,
`fullname`=:fullname,
`adress`=:adress,
`phone`=:phone,
`email`=:email,
`schoolstatusID`=:schoolstatusID
WHERE `id`=:id
