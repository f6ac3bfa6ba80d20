UPDATE `tav_winnermo`
SET `prizeWinnerMin`=:prizeWinnerMin, `prizeWinnerMax`=:prizeWinnerMax, `Winner`=:Winner
WHERE `areaID`=:areaID and `eduID`=:eduID
