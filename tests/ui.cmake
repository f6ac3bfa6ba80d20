# The pieces every window shares, and the program when its server goes away.
kevran_test(tst_sharedpieces DB GUI SOURCES gui/tst_sharedpieces.cpp)
kevran_test(tst_lostserver DB GUI SOURCES gui/tst_lostserver.cpp)
# The grid model: display texts and field look-ups.
kevran_test(tst_gridmodel GUI SOURCES gui/tst_gridmodel.cpp)
# Every control of every menu window has a name a screen reader says.
kevran_test(tst_accessiblenames DB GUI SOURCES gui/tst_accessiblenames.cpp)
# A stalled server or a long statement can be cancelled from every list window; a lost connection heals.
kevran_test(tst_statementwait DB GUI SOURCES gui/tst_statementwait.cpp)
