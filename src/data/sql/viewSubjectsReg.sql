SELECT A.`id`,concat(B.`name`,' у/г. ',A.`nameEdu`) as nameEdu
FROM `tav_educationallist_reg` A,`tav_periods` B
WHERE A.`isActive`=1 and A.`idPeriod`=B.`id`
order by A.`idPeriod`,A.`nameEdu`
