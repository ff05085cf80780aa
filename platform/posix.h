#pragma once

#include <string>

// What the POSIX files of this folder share.
namespace orvik::platform::posix {

// The system's words for an errno value, UTF-8: in the user's language where the system has
// them (LC_MESSAGES from the environment, and Debian's libc-l10n), else in English.
std::string systemReason(int error);

}  // namespace orvik::platform::posix
