INSERT INTO `tav_winnermo` (`areaID`, `eduID`, `prizeWinnerMin`, `prizeWinnerMax`, `Winner`)
SELECT CAST(:areaID AS SIGNED), CAST(:eduID AS SIGNED), :prizeWinnerMin, :prizeWinnerMax, :Winner FROM DUAL
WHERE :areaID IS NOT NULL and :eduID IS NOT NULL
ON DUPLICATE KEY UPDATE `prizeWinnerMin`=VALUES(`prizeWinnerMin`), `prizeWinnerMax`=VALUES(`prizeWinnerMax`), `Winner`=VALUES(`Winner`)
