# The pieces every window shares, and the program when its server goes away.
kevran_test(tst_sharedpieces DB GUI SOURCES gui/tst_sharedpieces.cpp)
kevran_test(tst_lostserver DB GUI SOURCES gui/tst_lostserver.cpp)
# The grid model: display texts and field look-ups.
kevran_test(tst_gridmodel GUI SOURCES gui/tst_gridmodel.cpp)
# Every control of every menu window has a name a screen reader says.
kevran_test(tst_accessiblenames DB GUI SOURCES gui/tst_accessiblenames.cpp)
# Every menu window on small screens (offscreen screens of 1280 x 720 and 1024 x 768): none
# larger than the screen, no control squeezed below the size its text needs.
kevran_test(tst_smallscreens DB GUI SOURCES gui/tst_smallscreens.cpp)
set_tests_properties(tst_smallscreens PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/data/screens/1280x720.json;QT_LOGGING_RULES=qt.qpa.*=false")
add_test(NAME tst_smallscreens_1024x768 COMMAND tst_smallscreens everyMenuWindowFitsTheScreen dialogsOfTheWindowsFitTheScreen)
set_tests_properties(tst_smallscreens_1024x768 PROPERTIES FIXTURES_REQUIRED mariadb TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/data/screens/1024x768.json;QT_LOGGING_RULES=qt.qpa.*=false")
