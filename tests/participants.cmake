# Tests of the participants subsystem.
kevran_test(tst_listpartregion DB GUI SOURCES gui/tst_listpartregion.cpp)
kevran_test(tst_emergencyregistration DB SOURCES db/tst_emergencyregistration.cpp)
kevran_test(tst_olympiadchoice DB SOURCES db/tst_olympiadchoice.cpp)
kevran_test(tst_accountcredentials DB SOURCES db/tst_accountcredentials.cpp)
kevran_test(tst_participantwindows DB GUI SOURCES gui/tst_participantwindows.cpp)
# Two windows showing the same pupil: a save from the one that read earlier asks first.
kevran_test(tst_stalewindows DB GUI SOURCES gui/tst_stalewindows.cpp)
kevran_test(tst_participantreports DB GUI SOURCES gui/tst_participantreports.cpp)
kevran_test(tst_participanttools DB GUI SOURCES gui/tst_participanttools.cpp)
# Surname searches match the typed text literally ("%", "_", "!"), in every search statement.
kevran_test(tst_searchtext DB SOURCES db/tst_searchtext.cpp)
