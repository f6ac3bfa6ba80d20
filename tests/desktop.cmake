# The program as a desktop program: where its files go, what it remembers, its packages and its
# instruction.
kevran_test(tst_appenvironment SOURCES unit/tst_appenvironment.cpp)
kevran_test(tst_windowmemory DB GUI SOURCES gui/tst_windowmemory.cpp)

# Packs the program of this build with CPack and checks the package: lintian, desktop-file-validate,
# appstreamcli validate and the layout unpacked into a temporary root (scripts/check-package.sh).
add_test(NAME tst_package COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh --build ${CMAKE_BINARY_DIR})
set_tests_properties(tst_package PROPERTIES TIMEOUT 300 RESOURCE_LOCK kevran_package)
# The same program as an RPM package (scripts/check-package.sh --build-rpm): its header, the files
# and folders it owns, no RPATH, and rpmlint.
add_test(NAME tst_package_rpm COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh --build-rpm ${CMAKE_BINARY_DIR})
# Both build in the same folder: one after the other.
set_tests_properties(tst_package_rpm PROPERTIES TIMEOUT 300 RESOURCE_LOCK kevran_package)

# The user instruction against the menu, and the page the build made from the program's windows.
kevran_test(tst_guide SOURCES unit/tst_guide.cpp LIBS kevran_ui kevran_guidetext)
target_compile_definitions(tst_guide PRIVATE KEVRAN_GUIDE_DIR="${CMAKE_BINARY_DIR}/guide")
add_dependencies(tst_guide kevran-guide-pages)
# Both help items open it, from the file server.
kevran_files_test(tst_helppages GUI SOURCES gui/tst_helppages.cpp)
target_include_directories(tst_appenvironment PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
