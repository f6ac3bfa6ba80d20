INSERT INTO `tav_studentsize` (`schoolID`)
SELECT CAST(:schoolID AS SIGNED) FROM DUAL
WHERE :schoolID IS NOT NULL
and NOT EXISTS (SELECT 1 FROM `tav_studentsize` S WHERE S.`schoolID`=:schoolID)
