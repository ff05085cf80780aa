// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/russian_text.h"

#ifdef _WIN32
#include "platform/win32.h"
#endif

namespace orvik::platform {
namespace {

// What the program's saves, reads, folders and output meet every day, and what it reports
// by a code of its own choosing.
#ifdef _WIN32
constexpr SystemError kEveryDay[] = {
    ERROR_ACCESS_DENIED,     ERROR_FILE_NOT_FOUND,
    ERROR_PATH_NOT_FOUND,    ERROR_DISK_FULL,
    ERROR_HANDLE_DISK_FULL,  ERROR_SHARING_VIOLATION,
    ERROR_LOCK_VIOLATION,    ERROR_WRITE_PROTECT,
    ERROR_INVALID_NAME,      ERROR_FILENAME_EXCED_RANGE,
    ERROR_DIRECTORY,         ERROR_CANT_RESOLVE_FILENAME,
    ERROR_NOT_ENOUGH_MEMORY, ERROR_NO_DATA,
    ERROR_BROKEN_PIPE,       ERROR_WRITE_FAULT,
    ERROR_FILE_EXISTS,       ERROR_INVALID_HANDLE,
};
// The system has words for it, the table none.
constexpr SystemError kOutsideTheTable = ERROR_INVALID_DATA;
#else
constexpr SystemError kEveryDay[] = {
    EACCES, EPERM,  ENOENT,       ENOTDIR, EISDIR,  EROFS,  ENOSPC,    EDQUOT, EFBIG,      ELOOP,
    EEXIST, EIO,    ENAMETOOLONG, EBUSY,   ETXTBSY, EMFILE, ENFILE,    ENOMEM, EAGAIN,     EINTR,
    ENXIO,  ENODEV, EINVAL,       EBADF,   EPIPE,   EXDEV,  ENOTEMPTY, ESTALE, EOPNOTSUPP,
};
constexpr SystemError kOutsideTheTable = EDOM;
#endif
// No system has a text for it.
constexpr SystemError kNoSuchCode = 0x2000ABCD;

// Every code has words of its own, Russian and nothing else, and systemReason gives them.
TEST(SystemReason, TheTableGivesEachCodeRussianWordsOfItsOwn) {
    std::set<SystemError> codes;
    std::set<std::string_view> texts;
    for (const KnownReason& known : knownReasons()) {
        SCOPED_TRACE(known.symbol);
        EXPECT_TRUE(codes.insert(known.code).second) << "a second row for the code";
        EXPECT_TRUE(texts.insert(known.text).second) << "the words of another code";
        EXPECT_TRUE(testing::isRussianText(known.text)) << known.text;
        EXPECT_FALSE(known.text.ends_with('.')) << "the messages add their own punctuation";
        EXPECT_EQ(systemReason(known.code), known.text);
    }
    for (const SystemError code : kEveryDay) {
        SCOPED_TRACE(code);
        EXPECT_EQ(codes.count(code), 1u) << "a code the program meets has no words";
    }
}

// Outside the table no English comes through: the system's Russian text where it has one,
// else the number.
TEST(SystemReason, ACodeOutsideTheTableIsRussianOrItsNumber) {
    for (const KnownReason& known : knownReasons()) {
        ASSERT_NE(known.code, kOutsideTheTable) << known.symbol;
        ASSERT_NE(known.code, kNoSuchCode) << known.symbol;
    }
    const std::string outside = systemReason(kOutsideTheTable);
    EXPECT_TRUE(testing::isRussianText(outside)) << outside;
    if (const auto own = systemsRussianReason(kOutsideTheTable))
        EXPECT_EQ(outside, *own);
    else
        EXPECT_EQ(outside, "системная ошибка " + std::to_string(kOutsideTheTable));
    EXPECT_EQ(systemReason(kNoSuchCode), "системная ошибка 536914893");
}

}  // namespace
}  // namespace orvik::platform
