// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

// What the POSIX files of this folder share.
namespace orvik::platform::posix {

// How replaceFile makes its temporary file: without a name where the file system allows it,
// falling back to a named one; or named from the start, as on file systems that refuse.
enum class Temporary { Unnamed, Named };
WriteResult replaceFile(const std::string& path, std::string_view bytes, FileAccess access,
                        Temporary temporary);

// Tries temporary names beside `path` with `claim`, which makes the file under the name it is
// given and fails with errno, until one is not taken; the name is left in `temporary`, which is
// emptied when every try fails.
bool claimTemporaryName(const std::string& path, std::string& temporary,
                        const std::function<bool(const std::string&)>& claim);

// Linux: a file without a name in `folder`, open for writing; -1 where the file system (or a
// missing /proc) cannot name it later.
int openUnnamedIn(const std::string& folder);
// Gives the unnamed file a temporary name beside `path`, stored in `temporary`; false with
// errno on failure.
bool nameUnnamed(int fd, const std::string& path, std::string& temporary);

}  // namespace orvik::platform::posix
