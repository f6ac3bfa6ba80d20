-- The database account of the active coordinator with this login (NULL: no such coordinator).
SELECT signInAccount(:login) as account
