-- The demo coordinators' accounts, with the passwords the README lists (loaded after
-- db/school.sql by scripts/db-server.sh, never on the centre's server, where
-- scripts/accounts.sh gives each coordinator a first password through the mail).
CALL accountCreate(101, 'Demo2026!');
CALL accountCreate(102, 'Ilinsk2026!');
CALL accountCreate(103, 'Demo2026!');
