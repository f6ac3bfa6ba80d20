SELECT count(*) as countRec
FROM `tav_users`
WHERE `roleID`=:sessionRole
and `isActive`=1
and `schoolID`=:schoolID
and `id`<>:userID
