#pragma once

#include <QString>

// Passwords the program makes up for a user: the emergency registration's suggestion and a
// forgotten password's reset.
namespace RandomPassword {

// lengthPSWD + 1 capital letters from "A" to "Y"; empty for a negative length.
QString generatePassword(int lengthPSWD);

}
