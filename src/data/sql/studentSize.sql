SELECT `class1`, `class2`, `class3`, `class4`, `class5`, `class6`, `class7`, `class8`, `class9`, `class10`, `class11`, `ovz1`, `ovz2`, `ovz3`, `ovz4`, `ovz5`, `ovz6`, `ovz7`, `ovz8`, `ovz9`, `ovz10`, `ovz11`
 FROM `tav_studentsize` WHERE `schoolID`=:schoolID
