SELECT A.`classStudy`,avg(A.`result`) as avgResult,FORMAT(avg(A.`result`),2) as avgResultF
FROM `tav_application` A, `tav_users` B
WHERE A.`userID`=B.`id`
and (:eduID=0 or A.`educationlListID`=:eduID)
and A.`periodID`=:periodID
and A.`levelolimpID`=:levelolimpID
and B.`schoolid`=:schoolID
and A.`statusparticipantID` not in (1,8,9,13,14,15)
group by A.`classStudy`
order by A.`classStudy`
