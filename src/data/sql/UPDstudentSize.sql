UPDATE `tav_studentsize` SET
`class1`=:class1,`ovz1`=:ovz1,
`class2`=:class2,`ovz2`=:ovz2,
`class3`=:class3,`ovz3`=:ovz3,
`class4`=:class4,`ovz4`=:ovz4,
`class5`=:class5,`ovz5`=:ovz5,
`class6`=:class6,`ovz6`=:ovz6,
`class7`=:class7,`ovz7`=:ovz7,
`class8`=:class8,`ovz8`=:ovz8,
`class9`=:class9,`ovz9`=:ovz9,
`class10`=:class10,`ovz10`=:ovz10,
`class11`=:class11,`ovz11`=:ovz11
WHERE `schoolID`=:schoolID
