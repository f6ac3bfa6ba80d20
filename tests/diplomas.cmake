# Tests of diplomas and their journal.
# The "fileserver" fixture runs the centre's file server (scripts/file-server.sh) on a free
# loopback port, serving the content the program's own tool draws.
set(KEVRAN_TEST_FILES_ENV ${CMAKE_CURRENT_BINARY_DIR}/test-files.env)
add_test(NAME fileserver_start
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/file-server.sh test-start ${KEVRAN_TEST_FILES_ENV} $<TARGET_FILE:kevran-fileserver-content>)
add_test(NAME fileserver_stop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/file-server.sh test-stop ${KEVRAN_TEST_FILES_ENV})
set_tests_properties(fileserver_start PROPERTIES FIXTURES_SETUP fileserver)
set_tests_properties(fileserver_stop PROPERTIES FIXTURES_CLEANUP fileserver)

# kevran_files_test(<name> ...): a kevran_test that also needs the file server.
function(kevran_files_test name)
    kevran_test(${name} ${ARGN})
    target_sources(${name} PRIVATE support/TestFiles.h support/TestFiles.cpp)
    target_compile_definitions(${name} PRIVATE KEVRAN_TEST_FILES_ENV="${KEVRAN_TEST_FILES_ENV}")
    get_test_property(${name} FIXTURES_REQUIRED fixtures)
    if(NOT fixtures)
        set(fixtures "")
    endif()
    list(APPEND fixtures fileserver)
    # The server keeps one log of the requests it answered, which the tests count: one test at
    # a time talks to it.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}" RESOURCE_LOCK fileserver)
endfunction()

kevran_test(tst_diplomalayout SOURCES unit/tst_diplomalayout.cpp)
kevran_files_test(tst_diplomarun DB SOURCES db/tst_diplomarun.cpp)
kevran_files_test(tst_diplomawindows DB GUI SOURCES gui/tst_diplomawindows.cpp)
