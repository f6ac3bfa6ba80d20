# The coordinator's account windows and passwords, help, methodology materials, updates and
# About. The passwords are mailed through src/mail.
# The passwords, the centre's web addresses and the update check need no widget, so tests call
# them directly.
target_sources(kevran_core PRIVATE
    data/AccountPasswords.h data/AccountPasswords.cpp
    app/WebAddresses.h app/WebAddresses.cpp
    app/UpdateCheck.h app/UpdateCheck.cpp
)
# The program's file version, from the project's version (set once, in the top CMakeLists).
set_source_files_properties(app/UpdateCheck.cpp PROPERTIES COMPILE_DEFINITIONS
    "KEVRAN_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};KEVRAN_VERSION_MINOR=${PROJECT_VERSION_MINOR};KEVRAN_VERSION_PATCH=${PROJECT_VERSION_PATCH};KEVRAN_VERSION_TWEAK=${PROJECT_VERSION_TWEAK}")

target_sources(kevran_ui PRIVATE
    app/AccountCommands.h app/AccountCommands.cpp
    app/UnitGeneralData.h app/UnitGeneralData.cpp
    app/UnitChangePassword.h app/UnitChangePassword.cpp
    app/UnitForgotPassword.h app/UnitForgotPassword.cpp
    app/UnitMethod.h app/UnitMethod.cpp
    app/About.h app/About.cpp
    app/ElidedLabel.h app/ElidedLabel.cpp
    app/Translations.h app/Translations.cpp
)
