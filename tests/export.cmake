# Tests of the export subsystem.
