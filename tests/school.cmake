# Tests of the school's own data and statistics.
kevran_test(tst_schooldata DB SOURCES db/tst_schooldata.cpp)
kevran_test(tst_schoolwindows DB GUI SOURCES gui/tst_schoolwindows.cpp)
