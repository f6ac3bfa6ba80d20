# The windows of school stage and experts.
target_sources(kevran_ui PRIVATE
    schoolstage/SchoolStageWindows.cpp
)
