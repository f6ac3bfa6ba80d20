# Outgoing mail: one HTML message through the centre's mailbox over smtps:// (libcurl), the
# mail account the build was configured with, and the message as it goes over SMTP.
# No widgets, so tests call it directly.
find_package(CURL REQUIRED)

target_sources(kevran_core PRIVATE
    mail/MailProfile.h mail/MailProfile.cpp
    mail/MailMessage.h mail/MailMessage.cpp
    mail/MailSend.h mail/MailSend.cpp
)
target_link_libraries(kevran_core PUBLIC CURL::libcurl)
