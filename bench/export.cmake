add_executable(bench_export bench_export.cpp)
target_link_libraries(bench_export PRIVATE kevran_core benchmark::benchmark)
