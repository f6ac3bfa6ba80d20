# Municipal-stage applications: the detailed workbook and the HTML page of one olympiad and of all
# olympiads, 3,000 applications in 12 olympiads.
add_executable(bench_applications bench_applications.cpp)
target_link_libraries(bench_applications PRIVATE kevran_core kevran_benchdb)
