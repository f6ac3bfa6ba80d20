UPDATE `tav_users`
SET `dateLastEnter`=:LastEnter
WHERE `id`=:UserID
