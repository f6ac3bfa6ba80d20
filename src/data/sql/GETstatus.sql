SELECT `id`,`nameStatus`
FROM `tav_statusparticipant`
WHERE `id` in (2,5,8,9,11,13)
order by `nameStatus`
