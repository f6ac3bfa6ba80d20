# Tests of municipal-stage applications.
kevran_test(tst_applications DB SOURCES db/tst_applications.cpp)
kevran_test(tst_applicationwindows DB GUI SOURCES gui/tst_applicationwindows.cpp)
