-- What became of a queued mail: queued, sent or failed.
SELECT outboxState(:id) as state
