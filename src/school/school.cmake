# The windows of the school's own data and statistics.
target_sources(kevran_ui PRIVATE
    school/SchoolWindows.cpp
)
