# Tests of school stage and experts.
