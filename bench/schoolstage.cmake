# The school stage: the rating of 2,000 applications, its export with mentors, and loading
# 2,000 scores from a workbook, each against its baseline in the same run.
add_executable(bench_schoolstage bench_schoolstage.cpp)
target_link_libraries(bench_schoolstage PRIVATE kevran_ui kevran_benchdb)
