# The participant windows.
target_sources(kevran_ui PRIVATE
    participants/ParticipantWindows.cpp
    participants/UnitListPartRegion.h participants/UnitListPartRegion.cpp
)

# Registration, chosen olympiads and credentials: no widgets, so tests call them directly.
target_sources(kevran_core PRIVATE
    participants/EmergencyRegistration.h participants/EmergencyRegistration.cpp
    participants/OlympiadChoice.h participants/OlympiadChoice.cpp
    participants/AccountCredentials.h participants/AccountCredentials.cpp
)
target_sources(kevran_ui PRIVATE
    participants/UnitEmergencyAppend.h participants/UnitEmergencyAppend.cpp
    participants/UnitSetEduUser.h participants/UnitSetEduUser.cpp
    participants/UserSearchListWindow.h participants/UserSearchListWindow.cpp
    participants/UnitLogPassPart.h participants/UnitLogPassPart.cpp
    participants/UnitPasswordEdit.h participants/UnitPasswordEdit.cpp
    participants/UnitPIN.h participants/UnitPIN.cpp
    participants/UnitPinEdit.h participants/UnitPinEdit.cpp
)
