SELECT `id`,`namementor` FROM `tav_usersmentortype`
