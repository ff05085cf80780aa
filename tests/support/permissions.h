// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <gtest/gtest.h>

// Who may use a test file: the POSIX permission bits, and what both systems share, a file or
// folder that its owner alone may use.
namespace orvik::testing {

#ifdef _WIN32
inline constexpr bool kHasPermissionBits = false;
#else
inline constexpr bool kHasPermissionBits = true;
#endif
inline constexpr const char* kNoPermissionBits =
    "Windows has no POSIX permission bits; a file has an access list instead";

// Whether only its owner, this user, may use the file or folder, as the system reads it back: on
// POSIX mode 0600 for a file and 0700 for a folder; on Windows an access list protected from its
// folder's inheritable entries whose every entry lets this user in and no one else. Where the
// file system does not give back the list that was set (Wine 8 keeps none: it turns the list a
// file is made with into Unix permission bits and makes one up from them when asked), only what
// it keeps is checked, that no entry lets in anyone but this user and the system, and the test's
// output says so once.
::testing::AssertionResult isOwnersAlone(const std::string& path);

// The file's access as the system gives it, to compare and to show: its mode in octal on POSIX,
// its owner and access list in SDDL on Windows.
std::string accessOf(const std::string& path);

// Lets every user read the file, or the folder and what it holds, as on a shared drive: the
// read bits (and a folder's search bits) for the group and others; on Windows an entry for
// Everyone, which a folder's new files inherit.
void letEveryoneRead(const std::string& path);

// False for root, whom no permission bit stops. POSIX only.
bool modesBindThisUser();

// Makes another user (nobody) the file's owner; false when this user may not (only root may).
// POSIX only.
bool giveToAnotherUser(const std::string& path);

// The permission bits of a file; 0 (and a failure) when it cannot be examined. POSIX only.
unsigned modeOf(const std::string& path);
void setMode(const std::string& path, unsigned mode);

// Sets the process umask for one test and puts the old one back. Windows has none, and its
// files' access comes from their folder: there it does nothing.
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
