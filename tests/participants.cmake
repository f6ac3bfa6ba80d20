# Tests of the participants subsystem.
kevran_test(tst_listpartregion DB GUI SOURCES gui/tst_listpartregion.cpp)
