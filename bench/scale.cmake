# The statements at a region's scale: every named statement on the demo database and on the
# regional one (scripts/region-db.sh), with one school's parameters; and the load driver.
add_executable(bench_scale bench_scale.cpp)
target_link_libraries(bench_scale PRIVATE kevran_core kevran_benchdb)

add_executable(load_driver load_driver.cpp)
target_link_libraries(load_driver PRIVATE kevran_core kevran_benchdb)
