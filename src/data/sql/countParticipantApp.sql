SELECT count(*) as kol
FROM (SELECT DISTINCT tav_users4add.classStudy, tav_users.id, tav_educationallist.nameEdu
FROM            tav_users INNER JOIN
                         tav_users4add ON tav_users.id = tav_users4add.usersID INNER JOIN
                         tav_userseducation ON tav_users.id = tav_userseducation.usersID INNER JOIN
                         tav_educationallist ON tav_userseducation.educationListID = tav_educationallist.id
WHERE tav_users.isActive=1 and  tav_users.roleID=4
and tav_users.schoolID=:schoolID
and tav_userseducation.periodsID=:periodID) T
