INSERT INTO `tav_users3add`(`placeWork`, `postWork`, `user_id`)
SELECT 'Не определено', 'Не определена', CAST(:userID AS SIGNED) FROM DUAL
WHERE :userID IS NOT NULL
