-- The new account's id is bound (the server's id of the insert before it), not max(id).
INSERT INTO `tav_users4add`(`classStudy`, `birthday`, `usersID`, `usersTypeDocID`,`issuedData`)
VALUES (:classStudy,:birthday,:usersID,1,NOW())
