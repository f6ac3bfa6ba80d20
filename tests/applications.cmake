# Tests of municipal-stage applications.
