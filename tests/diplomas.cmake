# Tests of diplomas and their journal.
