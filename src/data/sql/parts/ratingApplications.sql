-- The school-stage applications the rating works on: the school's pupils, the ticked classes,
-- one olympiad, the current period. The list (GETcreateRaitngFinal) and the rated rows
-- (GETratingScores) both take these lines, so a pupil is rated exactly when his application
-- passes them; the gender and disability choices narrow the list only.
-- Expects `tav_application` A joined with `tav_users` B.
WHERE B.`schoolID`=:schoolID
and FIND_IN_SET(A.`classStudy`, :classList) > 0
and A.`levelolimpID`=1
and A.`educationlListID`=:eduID
and A.`periodID`=(SELECT `id` FROM `tav_periods` WHERE `active`=1)
