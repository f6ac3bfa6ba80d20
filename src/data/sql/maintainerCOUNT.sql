-- Applications of every school that name the person.
SELECT maintainerUseCount(:maintainerID) as kol
