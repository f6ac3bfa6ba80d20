# Tests of the account subsystem.
