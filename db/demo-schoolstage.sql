-- Demo rows of the school stage (loaded after demo.sql). The school stage of the current year
-- is in demo.sql already: applications with scores and statuses, candidates not yet entered,
-- groups, thresholds, permissions (closed for ecology, none for economics) and experts.
SET NAMES utf8mb4;

-- A pupil with two mentors for mathematics: the rating export and the participant lists
-- show him once, with both mentors in one cell.
INSERT INTO `tav_usersmentor` (`usersID`, `educationListID`, `periodsID`, `usersmentortypeID`, `surname`, `name`,
                               `patronymic`, `placeOfwork`, `postWork`, `phone`, `email`)
SELECT `usersID`, `educationListID`, `periodsID`, `usersmentortypeID`, 'Лукина', 'Татьяна', 'Андреевна',
       'МБОУ «СОШ № 1 г. Красноборска»', 'Учитель математики', '+7 (921) 555-10-20', 't.lukina@school1.demo'
  FROM `tav_usersmentor`
 WHERE `id` = 1093;
