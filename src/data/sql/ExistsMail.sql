-- Logins are unique across the region: the server counts them in every school.
SELECT loginTaken(:login, NULL) as em
