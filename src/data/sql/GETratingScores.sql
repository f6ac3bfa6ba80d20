-- The rows "Применить к рейтингу" rates: every application the list's olympiad and classes
-- take, whatever the gender and disability choices show.
SELECT A.`id`, A.`result`
FROM `tav_application` A
JOIN `tav_users` B ON B.`id`=A.`userID`
@include ratingApplications
