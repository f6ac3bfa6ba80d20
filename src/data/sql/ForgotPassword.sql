SELECT A.`em`, B.`password`, B.`id`
FROM (SELECT count(`id`) as em, MIN(`id`) as firstID FROM `tav_users` WHERE `email` =:LOGINS) A
LEFT JOIN `tav_users` B ON B.`id`=A.`firstID`
