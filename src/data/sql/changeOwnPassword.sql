-- The signed-in coordinator's own password, on his database account and as its hash.
CALL changeOwnPassword(:password, :hash)
