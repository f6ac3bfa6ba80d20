SELECT A.`classStudy`, count(*) as kol
FROM `tav_application` A, `tav_users` B
WHERE A.`periodID`=:periodID
and B.`id`=A.`userID`
and B.schoolID=:schoolID
and A.levelolimpID=:levelolimpID
group by A.`classStudy`
order by A.`classStudy`
