# What a Galera cluster needs of the database and the program, checked on the single test
# server (part of every test run).
kevran_test(tst_clusterrules DB SOURCES db/tst_clusterrules.cpp)
# A profile naming several servers (failover to the next) and a change refused for a conflict
# (run once more), on the single server.
kevran_test(tst_failover DB SOURCES db/tst_failover.cpp)
# Two coordinators running the same change at the same moment (two threads, two connections),
# a commit whose answer is lost, a first server that hangs or goes and comes back.
kevran_test(tst_races DB SOURCES db/tst_races.cpp)
# The regional generator at a small scale (the full region is built by hand, see README).
kevran_test(tst_regiongenerator DB SOURCES db/tst_regiongenerator.cpp)

# The program on a three-node Galera cluster (scripts/galera-cluster.sh, fixture "galera"):
# the catalogue and the all-or-nothing tests as they are, and the cluster's own cases. Built
# with everything; registered with CTest only when configured with -DKEVRAN_CLUSTER_TESTS=ON,
# since starting the cluster takes about a minute on 2 cores (see README).
option(KEVRAN_CLUSTER_TESTS "Register the tests that run on a three-node Galera cluster" OFF)
set(KEVRAN_GALERA_ENV ${CMAKE_CURRENT_BINARY_DIR}/galera-db.env)

# The test server helpers, reading the cluster's description instead of the single server's.
add_library(kevran_testcluster STATIC support/TestServer.h support/TestServer.cpp support/TestSchool.h
    support/TestSchool.cpp support/PrivateServer.h
    support/PrivateServer.cpp support/ConnectionKiller.h support/ConnectionKiller.cpp)
target_include_directories(kevran_testcluster PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(kevran_testcluster PUBLIC kevran_core Qt6::Test Qt6::Network)
target_compile_definitions(kevran_testcluster PRIVATE
    KEVRAN_TEST_DB_ENV="${KEVRAN_GALERA_ENV}"
    KEVRAN_DB_CONNECTION_JSON="${CMAKE_BINARY_DIR}/db-connection.json"
    KEVRAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

function(kevran_cluster_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE kevran_testcluster Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        KEVRAN_TEST_DB_ENV="${KEVRAN_GALERA_ENV}"
        KEVRAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        KEVRAN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(KEVRAN_CLUSTER_TESTS)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
            FIXTURES_REQUIRED galera LABELS cluster TIMEOUT 900)
    endif()
endfunction()

kevran_cluster_test(tst_catalogue_cluster SOURCES db/tst_catalogue.cpp)
kevran_cluster_test(tst_allornothing_cluster SOURCES db/tst_allornothing.cpp support/TestMode.cpp LIBS kevran_ui)
kevran_cluster_test(tst_galera SOURCES db/tst_galera.cpp)

if(KEVRAN_CLUSTER_TESTS)
    add_test(NAME galera_start
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/galera-cluster.sh start ${KEVRAN_GALERA_ENV} ${CMAKE_BINARY_DIR}/db-connection.json)
    add_test(NAME galera_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/galera-cluster.sh stop ${KEVRAN_GALERA_ENV})
    set_tests_properties(galera_start PROPERTIES FIXTURES_SETUP galera LABELS cluster TIMEOUT 600)
    set_tests_properties(galera_stop PROPERTIES FIXTURES_CLEANUP galera LABELS cluster)
endif()
