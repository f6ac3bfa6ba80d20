# Tests of the export subsystem.
kevran_test(tst_workbook SOURCES unit/tst_workbook.cpp)
kevran_test(tst_xlsxreader SOURCES unit/tst_xlsxreader.cpp)
kevran_test(tst_sheetexporter SOURCES unit/tst_sheetexporter.cpp)
kevran_test(tst_workbookbulk SOURCES unit/tst_workbookbulk.cpp)
kevran_test(tst_exportrunner DB GUI SOURCES gui/tst_exportrunner.cpp)
kevran_test(tst_sheetcolumns DB GUI SOURCES gui/tst_sheetcolumns.cpp)

# The reader under libFuzzer: built with clang by the script (outside this gcc build, but as
# part of it), then run by the test for 30 seconds.
find_program(KEVRAN_CLANGXX NAMES clang++ clang++-14)
if(KEVRAN_CLANGXX)
    set(fuzz_work ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
    add_custom_command(OUTPUT ${fuzz_work}/fuzz_xlsxreader
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh build ${KEVRAN_CLANGXX} ${PROJECT_SOURCE_DIR} ${fuzz_work}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_xlsxreader.cpp
                ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make_seeds.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/HostileWorkbooks.h
                ${PROJECT_SOURCE_DIR}/src/export/XlsxReader.cpp ${PROJECT_SOURCE_DIR}/src/export/XlsxReader.h
                ${PROJECT_SOURCE_DIR}/src/export/SheetRange.cpp ${PROJECT_SOURCE_DIR}/src/export/CellStyle.cpp
                ${PROJECT_SOURCE_DIR}/src/export/Workbook.cpp ${PROJECT_SOURCE_DIR}/src/export/WriteErrors.cpp
                ${PROJECT_SOURCE_DIR}/src/core/AppEnvironment.cpp ${PROJECT_SOURCE_DIR}/src/core/PrivateFiles.cpp
        COMMENT "Building the workbook reader's fuzzer with clang"
        VERBATIM)
    add_custom_target(fuzz_xlsxreader_build ALL DEPENDS ${fuzz_work}/fuzz_xlsxreader)
    add_test(NAME fuzz_xlsxreader COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh run ${fuzz_work} 30)
    set_tests_properties(fuzz_xlsxreader PROPERTIES TIMEOUT 240)
endif()
