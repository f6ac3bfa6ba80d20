# Mail, the coordinator's account windows, help, methodology materials, updates and About.
find_package(CURL REQUIRED)

target_sources(kevran_core PRIVATE
    data/MailProfile.h data/MailProfile.cpp
    data/MailMessage.h data/MailMessage.cpp
    data/MailSend.h data/MailSend.cpp
    data/AccountPasswords.h data/AccountPasswords.cpp
    data/WebAddresses.h data/WebAddresses.cpp
    data/UpdateCheck.h data/UpdateCheck.cpp
)
target_link_libraries(kevran_core PUBLIC CURL::libcurl)
# The program's file version, from the project's version (set once, in the top CMakeLists).
set_source_files_properties(data/UpdateCheck.cpp PROPERTIES COMPILE_DEFINITIONS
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
