# The participant windows.
target_sources(kevran_ui PRIVATE
    participants/ParticipantWindows.cpp
    participants/UnitListPartRegion.h participants/UnitListPartRegion.cpp
)
