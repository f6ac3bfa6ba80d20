-- The login is taken by an account other than the one being edited, in any school.
SELECT loginTaken(:login, :id) as em
