SELECT C.`classStudy`, count(*) as kol
FROM `tav_userseducation` A, `tav_users` B, `tav_users4add` C
WHERE A.`periodsID`=:periodID
and A.`usersID`=B.`id`
and C.`usersID`=B.`id`
and B.`schoolID`=:schoolID
group by C.`classStudy`
order by C.`classStudy`
