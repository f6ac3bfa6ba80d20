SELECT count(*) as kol FROM `tav_application` WHERE `maintainerID`=:maintainerID
