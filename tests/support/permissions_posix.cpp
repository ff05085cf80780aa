// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/permissions.h"

namespace orvik::testing {

bool modesBindThisUser() {
    return ::geteuid() != 0;
}

bool giveToAnotherUser(const std::string& path) {
    constexpr uid_t kNobody = 65534;
    return ::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) == 0;
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        ADD_FAILURE() << "cannot stat " << path;
        return 0;
    }
    return info.st_mode & 07777;
}

void setMode(const std::string& path, unsigned mode) {
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0) << path;
}

ScopedUmask::ScopedUmask(unsigned mask) : old_(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(static_cast<mode_t>(old_));
}

}  // namespace orvik::testing
