# The windows of municipal-stage applications.
target_sources(kevran_ui PRIVATE
    applications/ApplicationWindows.cpp
)
