// Prints each built-in value as the hex of its bytes, one "NAME=hex" per line.
#include "BuildMailProfile.h"
#include "BuildProfiles.h"

#include <cstdio>
#include <string>

// Each byte goes out as two lowercase hex digits; the unsigned char keeps bytes above 127 from
// being sign-extended, and an empty value prints just the name and the equals sign.
static void print(const char *name, const std::string &value)
{
    std::printf("%s=", name);
    for (unsigned char c : value)
        std::printf("%02x", c);
    std::printf("\n");
}

// Numeric values go through std::to_string first, so their decimal text is hex-encoded the same
// way as the string values.
int main()
{
    print("KEVRAN_DB_HOST_INTERNET", BuildProfiles::internetHost);
    print("KEVRAN_DB_PORT_INTERNET", BuildProfiles::internetPort);
    print("KEVRAN_DB_HOST_INTRANET", BuildProfiles::intranetHost);
    print("KEVRAN_DB_PORT_INTRANET", BuildProfiles::intranetPort);
    print("KEVRAN_DB_PASSWORD_TEXT", BuildProfiles::passwordText);
    print("KEVRAN_DB_PASSWORD_KEY", std::to_string(BuildProfiles::passwordKey));
    print("KEVRAN_MAIL_SERVER", BuildMailProfile::server);
    print("KEVRAN_MAIL_PORT", std::to_string(BuildMailProfile::port));
    print("KEVRAN_MAIL_MAILBOX", BuildMailProfile::mailbox);
    print("KEVRAN_MAIL_PASSWORD", BuildMailProfile::password);
    print("KEVRAN_MAIL_DISPLAY_NAME", BuildMailProfile::displayName);
    print("KEVRAN_MAIL_CA_FILE", BuildMailProfile::caFile);
    print("KEVRAN_WEBSITE_URL", BuildMailProfile::website);
    print("KEVRAN_FILE_SERVER_PORT", std::to_string(BuildMailProfile::fileServerPort));
    return 0;
}
