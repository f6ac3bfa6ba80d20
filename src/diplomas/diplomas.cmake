# The windows of diplomas and their journal.
target_sources(kevran_ui PRIVATE
    diplomas/DiplomaWindows.cpp
)
