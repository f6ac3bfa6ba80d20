-- The signed-in coordinator's latest own-password mail in the outbox.
SELECT ownPasswordMail() as outboxID
