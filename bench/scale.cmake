# The statements at a region's scale: every named statement on the demo database and on the
# regional one (scripts/region-db.sh), with one school's parameters; and the load driver.
add_executable(bench_scale bench_scale.cpp)
target_link_libraries(bench_scale PRIVATE kevran_core kevran_benchdb)

add_executable(load_driver load_driver.cpp)
target_link_libraries(load_driver PRIVATE kevran_core kevran_benchdb)
# The load driver in quick mode on a small region of its own: every action of a session runs
# without an error.
add_test(NAME load_driver_quick
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/load-quick.sh $<TARGET_FILE:load_driver> ${CMAKE_BINARY_DIR}/db-connection.json)
set_tests_properties(load_driver_quick PROPERTIES LABELS bench TIMEOUT 600)
