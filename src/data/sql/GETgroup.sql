SELECT `id`,
concat('Классы: ',
CASE WHEN `class1` = 0 THEN '' ELSE '1, ' END,
CASE WHEN `class2` = 0 THEN '' ELSE '2, ' END,
CASE WHEN `class3` = 0 THEN '' ELSE '3, ' END,
CASE WHEN `class4` = 0 THEN '' ELSE '4, ' END,
CASE WHEN `class5` = 0 THEN '' ELSE '5, ' END,
CASE WHEN `class6` = 0 THEN '' ELSE '6, ' END,
CASE WHEN `class7` = 0 THEN '' ELSE '7, ' END,
CASE WHEN `class8` = 0 THEN '' ELSE '8, ' END,
CASE WHEN `class9` = 0 THEN '' ELSE '9, ' END,
CASE WHEN `class10` = 0 THEN '' ELSE '10, ' END,
CASE WHEN `class11` = 0 THEN '' ELSE '11, ' END,
'Гендер: ',
CASE
    WHEN `gender` = -1 THEN 'Все, '
    WHEN `gender` = 1 THEN 'М, '
    WHEN `gender` = 0   THEN 'Ж, '
    ELSE 'Не опр., '
END,
'ОВЗ: ',
CASE
    WHEN `ovz` = -1 THEN 'Все'
    WHEN `ovz` = 1 THEN 'Есть'
    WHEN `ovz` = 0   THEN 'Нет'
    ELSE 'Не опр.'
END
) as groupList
FROM `tav_summingup` WHERE `isActive`=1 and `EduID`=:eduID
order by `id`
