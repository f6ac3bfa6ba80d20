SELECT `BodyAdv`, `ColorCanvas` FROM `tav_advertisement1` WHERE `roleID`=:sessionRole
