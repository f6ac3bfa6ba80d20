SELECT `id`,`name`
FROM `tav_roles` 
WHERE `isActive`=1
AND id in (4,7,11)
and id<>:SETroleID
order by `name`
