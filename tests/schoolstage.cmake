# Tests of school stage and experts.
kevran_test(tst_schoolstagerule SOURCES unit/tst_schoolstagerule.cpp)
kevran_test(tst_schoolstagedata DB SOURCES db/tst_schoolstagedata.cpp)
kevran_test(tst_schoolstagewindows DB GUI SOURCES gui/tst_schoolstagewindows.cpp)
# Numbers typed into any editor, read in the program's number format.
kevran_test(tst_localnumber SOURCES unit/tst_localnumber.cpp)
