-- When the school's pupils were transferred to the next class in the current school year.
SELECT `dateTransfer`
FROM `tav_classtransfer`
WHERE `schoolID`=:schoolID
and `periodID`=COALESCE((SELECT `id` FROM `tav_periods` WHERE `active`=1), 0)
