// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// POSIX permission bits of test files. Windows has none: a file there takes its folder's
// inherited access list, so tests of modes skip with kNoPermissionBits.
namespace orvik::testing {

#ifdef _WIN32
inline constexpr bool kHasPermissionBits = false;
#else
inline constexpr bool kHasPermissionBits = true;
#endif
inline constexpr const char* kNoPermissionBits =
    "Windows has no POSIX permission bits; a file takes its folder's inherited access list";

// False for root, whom no permission bit stops.
bool modesBindThisUser();

// Makes another user (nobody) the file's owner; false when this user may not (only root may).
bool giveToAnotherUser(const std::string& path);

// The permission bits of a file; 0 (and a failure) when it cannot be examined.
unsigned modeOf(const std::string& path);
void setMode(const std::string& path, unsigned mode);

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
  public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    unsigned old_;
};

}  // namespace orvik::testing
