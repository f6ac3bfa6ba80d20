SELECT `id`, `class1`, `class2`, `class3`, `class4`, `class5`,
`class6`, `class7`, `class8`, `class9`, `class10`, `class11`,`gender`,`ovz`
 FROM `tav_summingup` WHERE `isActive`=1 and `EduID`=:eduID
order by `id`
