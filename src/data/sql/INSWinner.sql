INSERT INTO `tav_winnermo` (`areaID`, `eduID`, `prizeWinnerMin`, `prizeWinnerMax`, `Winner`)
SELECT CAST(:areaID AS SIGNED), CAST(:eduID AS SIGNED), :prizeWinnerMin, :prizeWinnerMax, :Winner FROM DUAL
WHERE :areaID IS NOT NULL and :eduID IS NOT NULL
and NOT EXISTS (SELECT 1 FROM `tav_winnermo` W WHERE W.`areaID`=:areaID and W.`eduID`=:eduID)
