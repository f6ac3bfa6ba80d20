SELECT count(id) as em FROM tav_users WHERE email=:login
