#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

// What the POSIX files of this folder share.
namespace orvik::platform::posix {

// The system's words for an errno value, UTF-8: in the user's language where the system has
// them (LC_MESSAGES from the environment, and Debian's libc-l10n), else in English.
std::string systemReason(int error);

// How replaceFile makes its temporary file: without a name where the file system allows it,
// falling back to a named one; or named from the start, as on file systems that refuse.
enum class Temporary { Unnamed, Named };
WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access,
                        Temporary temporary);

// Linux: a file without a name in `folder`, open for writing; -1 where the file system (or a
// missing /proc) cannot name it later.
int openUnnamedIn(const std::string& folder);
// Gives the unnamed file a temporary name beside `path`, stored in `temporary`; false with
// errno on failure.
bool nameUnnamed(int fd, const std::string& path, std::string& temporary);

}  // namespace orvik::platform::posix
