-- An application about to name the person writes the person's row first, so that a delete of
-- the person at the same moment collides with the assignment: on one server through the row's
-- lock, on a cluster through certification, which compares only rows that were changed. So the
-- row really changes: run twice in the assignment's transaction (x, x XOR 1, x) it ends as it was.
UPDATE `tav_maintainer` SET `isActive`=`isActive` ^ 1 WHERE `id`=:id
