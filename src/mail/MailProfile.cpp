/*
 * Holds the profile MailSend uses. current returns a copy of the one given to setCurrent, or
 * builds the built-in one afresh when none is set or after resetCurrent.
 */
#include "MailProfile.h"

#include "BuildMailProfile.h"

#include <optional>

namespace {
// Empty until setCurrent; one value shared by every caller in the process.
std::optional<MailProfile> s_current;
}

MailProfile MailProfile::builtIn()
{
    MailProfile profile;
    profile.server = QString::fromUtf8(BuildMailProfile::server);
    profile.port = BuildMailProfile::port;
    profile.mailbox = QString::fromUtf8(BuildMailProfile::mailbox);
    profile.password = QString::fromUtf8(BuildMailProfile::password);
    profile.displayName = QString::fromUtf8(BuildMailProfile::displayName);
    profile.caFile = QString::fromUtf8(BuildMailProfile::caFile);
    return profile;
}

MailProfile MailProfile::current()
{
    return s_current ? *s_current : builtIn();
}

void MailProfile::setCurrent(const MailProfile &profile)
{
    s_current = profile;
}

void MailProfile::resetCurrent()
{
    s_current.reset();
}
