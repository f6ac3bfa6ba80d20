# The participant windows.
target_sources(kevran_ui PRIVATE
    participants/ParticipantWindows.cpp
    participants/UnitListPartRegion.h participants/UnitListPartRegion.cpp
)

# Registration, chosen olympiads and credentials: no widgets, so tests call them directly.
target_sources(kevran_core PRIVATE
    participants/AccountRegistration.h participants/AccountRegistration.cpp
    participants/EmergencyRegistration.h participants/EmergencyRegistration.cpp
    participants/OlympiadChoice.h participants/OlympiadChoice.cpp
    participants/AccountCredentials.h participants/AccountCredentials.cpp
    participants/SearchText.h participants/SearchText.cpp
)
target_sources(kevran_ui PRIVATE
    participants/RegistrationWindow.h participants/RegistrationWindow.cpp
    participants/UnitEmergencyAppend.h participants/UnitEmergencyAppend.cpp
    participants/UnitSetEduUser.h participants/UnitSetEduUser.cpp
    participants/UserSearchListWindow.h participants/UserSearchListWindow.cpp
    participants/UnitLogPassPart.h participants/UnitLogPassPart.cpp
    participants/UnitPasswordEdit.h participants/UnitPasswordEdit.cpp
    participants/UnitPIN.h participants/UnitPIN.cpp
    participants/UnitPinEdit.h participants/UnitPinEdit.cpp
)

# Regional events, class of participation and the success report: no widgets.
target_sources(kevran_core PRIVATE
    participants/RegionalEvents.h participants/RegionalEvents.cpp
    participants/SuccessDynamics.h participants/SuccessDynamics.cpp
)
target_sources(kevran_ui PRIVATE
    participants/SearchPanels.h participants/SearchPanels.cpp
    participants/UnitEmergencyAdd.h participants/UnitEmergencyAdd.cpp
    participants/UnitMentors.h participants/UnitMentors.cpp
    participants/UnitMentorEdit.h participants/UnitMentorEdit.cpp
    participants/UnitSetEventUser.h participants/UnitSetEventUser.cpp
    participants/UnitChangeClassPart.h participants/UnitChangeClassPart.cpp
    participants/UnitChangeRole.h participants/UnitChangeRole.cpp
    participants/UnitSetNewRole.h participants/UnitSetNewRole.cpp
    participants/UnitDeleteUser.h participants/UnitDeleteUser.cpp
    participants/UnitParticipantApp.h participants/UnitParticipantApp.cpp
    participants/UnitPrizeWinner01.h participants/UnitPrizeWinner01.cpp
)
