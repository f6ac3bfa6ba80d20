SELECT count(*) as countRec
FROM `tav_users`
WHERE `roleID`=7
and `isActive`=1
and `schoolID`=:schoolID
and `id`<>:userID
