# Tests of the participants subsystem.
