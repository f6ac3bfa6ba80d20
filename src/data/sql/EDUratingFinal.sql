SELECT `prizeWinnerMin`,`prizeWinnerMax`,`Winner`
FROM `tav_winnermo`
WHERE `areaID`=:areaID
and `eduID`=:eduID
