# Tests of the export subsystem.
kevran_test(tst_workbook SOURCES unit/tst_workbook.cpp)
kevran_test(tst_xlsxreader SOURCES unit/tst_xlsxreader.cpp)
kevran_test(tst_sheetexporter SOURCES unit/tst_sheetexporter.cpp)
kevran_test(tst_workbookbulk SOURCES unit/tst_workbookbulk.cpp)
kevran_test(tst_exportrunner DB GUI SOURCES gui/tst_exportrunner.cpp)

# The reader under libFuzzer: built with clang by the script, outside this gcc build.
find_program(KEVRAN_CLANGXX NAMES clang++ clang++-14)
if(KEVRAN_CLANGXX)
    add_test(NAME fuzz_xlsxreader
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run-fuzz.sh ${KEVRAN_CLANGXX}
                ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/fuzz 30)
    set_tests_properties(fuzz_xlsxreader PROPERTIES TIMEOUT 240)
endif()
