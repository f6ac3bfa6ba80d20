-- A forgotten password: the server queues a new one of its own for the mail sender; 0 for an unknown login.
SELECT requestPasswordReset(:login) as outboxID
