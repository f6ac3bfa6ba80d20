# Diplomas: drawing and saving against saving the template alone, and memory over a whole run.
add_executable(bench_diplomas bench_diplomas.cpp)
target_link_libraries(bench_diplomas PRIVATE kevran_core kevran_benchdb)
target_compile_definitions(bench_diplomas PRIVATE
    KEVRAN_CONTENT_TOOL="$<TARGET_FILE:kevran-fileserver-content>")
add_dependencies(bench_diplomas kevran-fileserver-content)
