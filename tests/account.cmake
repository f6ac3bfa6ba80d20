# Tests of the account subsystem: outgoing mail, the coordinator's account, help and updates.
# The "smtp" fixture runs a real SMTP server with implicit TLS on a free loopback port.
set(KEVRAN_TEST_SMTP_ENV ${CMAKE_CURRENT_BINARY_DIR}/test-smtp.env)
set(KEVRAN_SMTP_SERVER ${CMAKE_CURRENT_SOURCE_DIR}/support/smtp-server.py)
# Debian's python3-aiosmtpd is seen only by the system interpreter.
add_test(NAME smtp_start COMMAND /usr/bin/python3 ${KEVRAN_SMTP_SERVER} start ${KEVRAN_TEST_SMTP_ENV})
add_test(NAME smtp_stop COMMAND /usr/bin/python3 ${KEVRAN_SMTP_SERVER} stop ${KEVRAN_TEST_SMTP_ENV})
set_tests_properties(smtp_start PROPERTIES FIXTURES_SETUP smtp)
set_tests_properties(smtp_stop PROPERTIES FIXTURES_CLEANUP smtp)

# kevran_smtp_test(<name> ...): a kevran_test that also needs the mail server.
function(kevran_smtp_test name)
    kevran_test(${name} ${ARGN})
    target_sources(${name} PRIVATE support/TestSmtp.h support/TestSmtp.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
    target_compile_definitions(${name} PRIVATE KEVRAN_TEST_SMTP_ENV="${KEVRAN_TEST_SMTP_ENV}")
    get_test_property(${name} FIXTURES_REQUIRED fixtures)
    if(NOT fixtures)
        set(fixtures "")
    endif()
    list(APPEND fixtures smtp)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
endfunction()

kevran_test(tst_mailmessage SOURCES unit/tst_mailmessage.cpp)
kevran_smtp_test(tst_mailsend SOURCES unit/tst_mailsend.cpp LIBS Qt6::Network)
kevran_smtp_test(tst_accountpasswords DB SOURCES db/tst_accountpasswords.cpp LIBS Qt6::Network)
kevran_smtp_test(tst_accountwindows DB GUI SOURCES gui/tst_accountwindows.cpp)
# The password mail through the outbox and the centre's real mail sender process.
kevran_smtp_test(tst_mailoutbox DB SOURCES db/tst_mailoutbox.cpp)
