# Security of the database connection: TLS and its refusals, the least-privileged account,
# changes that survive a dying server, and no secret in the program's output.
# Every change of several statements, broken before each statement (a list window among them).
kevran_test(tst_allornothing DB GUI SOURCES db/tst_allornothing.cpp)
kevran_test(tst_leastprivilege DB SOURCES db/tst_leastprivilege.cpp)
kevran_test(tst_tlsconnection DB SOURCES db/tst_tlsconnection.cpp)
target_compile_definitions(tst_tlsconnection PRIVATE KEVRAN_DB_JSON="${CMAKE_BINARY_DIR}/db-connection.json")
kevran_test(tst_nosecrets DB GUI SOURCES gui/tst_nosecrets.cpp)
add_dependencies(tst_nosecrets kevran-arm)
target_compile_definitions(tst_nosecrets PRIVATE KEVRAN_PROGRAM="$<TARGET_FILE:kevran-arm>")
# The mailbox password the build was configured with, which the program must not hold.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ConfiguredSecrets.h CONTENT
"#pragma once\ninline constexpr char configuredMailPassword[] = ${KEVRAN_MAIL_PASSWORD_CONFIGURED_C};\n")
target_include_directories(tst_nosecrets PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
# A server that wants the password, against each TLS setting of a build.
kevran_test(tst_roguedbserver DB SOURCES db/tst_roguedbserver.cpp)
# Workbooks made to exhaust the reader's memory or time.
kevran_test(tst_xlsxlimits SOURCES unit/tst_xlsxlimits.cpp)
target_include_directories(tst_xlsxlimits PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
# A coordinator's own database account, used as an attacker would: only his school's rows.
kevran_test(tst_schoolaccounts DB SOURCES db/tst_schoolaccounts.cpp)
# The migration of a centre's server to personal accounts, again and back.
kevran_test(tst_accountsmigration DB SOURCES db/tst_accountsmigration.cpp)
