# Tests of the school's own data and statistics.
