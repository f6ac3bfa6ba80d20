UPDATE `tav_maintainer`
SET    `isActive` = CASE
         WHEN `isActive` = 0  THEN 1
         WHEN `isActive` = 1  THEN 0
         ELSE `isActive` = 1
       END
WHERE  `id`=:id
