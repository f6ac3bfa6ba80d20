-- The login is taken by an account other than the one being edited.
SELECT count(id) as em FROM tav_users WHERE email=:login and id<>:id
