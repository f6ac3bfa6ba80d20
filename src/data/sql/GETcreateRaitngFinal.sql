SELECT A.`id`, CONCAT_WS(' ', B.`surname`, B.`name`, B.`patronymic`) as fio, A.`classStudy`, A.`result`, A.`statusparticipantID`, D.`nameStatus`, A.`userID`, E.`fullname`
FROM `tav_application` A
JOIN `tav_users` B ON B.`id`=A.`userID`
JOIN `tav_statusparticipant` D ON D.`id`=A.`statusparticipantID`
JOIN `tav_schools` E ON E.`id`=B.`schoolID`
@include ratingApplications
and B.`roleID`=4 and B.`isActive`=1
and (:gender < 0 or EXISTS (SELECT 1 FROM `tav_users4add` C WHERE C.`usersID`=A.`userID` and C.`gender`=:gender))
and (:ovz < 0 or EXISTS (SELECT 1 FROM `tav_users4add` C WHERE C.`usersID`=A.`userID` and C.`ovz`=:ovz))
order by A.`result` DESC
