// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/permissions.h"

namespace orvik::testing {

::testing::AssertionResult isOwnersAlone(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return ::testing::AssertionFailure() << "cannot stat " << path;
    const unsigned wanted = S_ISDIR(info.st_mode) ? 0700 : 0600;
    if ((info.st_mode & 07777) == wanted && info.st_uid == ::geteuid())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " has mode " << accessOf(path) << " and owner " << info.st_uid << ", not 0"
           << std::oct << wanted << std::dec << " and " << ::geteuid();
}

std::string accessOf(const std::string& path) {
    std::ostringstream text;
    text << '0' << std::oct << modeOf(path);
    return text.str();
}

void letEveryoneRead(const std::string& path) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
    setMode(path, (info.st_mode & 07777) | (S_ISDIR(info.st_mode) ? 0055 : 0044));
}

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
