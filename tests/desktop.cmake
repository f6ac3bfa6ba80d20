# The program as a desktop program: where its files go, what it remembers, and its package.
kevran_test(tst_appenvironment SOURCES unit/tst_appenvironment.cpp)
kevran_test(tst_windowmemory DB GUI SOURCES gui/tst_windowmemory.cpp)

# Packs the program of this build with CPack and checks the package: lintian, desktop-file-validate,
# appstreamcli validate and the layout unpacked into a temporary root (scripts/check-package.sh).
add_test(NAME tst_package COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh --build ${CMAKE_BINARY_DIR})
set_tests_properties(tst_package PROPERTIES TIMEOUT 300)
target_include_directories(tst_appenvironment PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
