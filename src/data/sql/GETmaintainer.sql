SELECT A.`id`, CONCAT_WS(', ', B.`name`, CONCAT_WS(' ', A.`surname`, A.`name`, A.`patronymic`), A.`post`) as fio
FROM `tav_maintainer` A, `tav_areas` B
WHERE A.`isActive`=1
and B.`id`=A.`areaID`
order by fio
