-- The login counted inside a registration, after its account was inserted (so it counts itself):
-- a locking read, so that two registrations of the same login on one server collide even
-- where the login has no unique key.
SELECT count(id) as em FROM tav_users WHERE email=:login FOR UPDATE
