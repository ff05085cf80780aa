// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "platform/files.h"
#include "platform/win32.h"

namespace orvik::platform::win32 {

// What a new file or folder is made with for `access`. Owner-only: this user owns it, and its
// access list is one entry, full control for this user, protected from the inheritable entries
// of the folder it is made in (a shared drive's); a folder's entry goes on to what it will hold.
// Keep: nothing, so that it takes its folder's inherited list. A file system without access
// lists (FAT, exFAT) ignores them, as it ignores every list.
class CreationSecurity {
  public:
    enum class Kind { File, Folder };
    CreationSecurity(FileAccess access, Kind kind);
    CreationSecurity(const CreationSecurity&) = delete;
    CreationSecurity& operator=(const CreationSecurity&) = delete;

    // 0, or the system's error when the access list could not be made; nothing is then to be
    // made without it.
    DWORD error() const { return error_; }
    // For CreateFileW and CreateDirectoryW: null for Keep, never inherited by children.
    SECURITY_ATTRIBUTES* attributes() { return attributes_.nLength != 0 ? &attributes_ : nullptr; }

  private:
    std::vector<std::byte> user_, list_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    DWORD error_ = 0;
};

}  // namespace orvik::platform::win32
