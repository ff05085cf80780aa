// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#ifdef _WIN32
#include "platform/win32.h"
#endif

namespace orvik::platform {
namespace {

#ifdef _WIN32
// Redirected text in the code page it is read in: what the code page holds as it is, and a
// plain stand-in for the rest, never the system's "best fit". The bytes are the code pages' own
// (866 the Russian console's, 437 the English one's, 1251 and 1252 the ANSI ones).
TEST(RedirectedText, IsInTheCodePageWithStandInsForWhatItLacks) {
    struct Case {
        const char* text;
        unsigned codePage;
        std::string bytes;
    };
    const std::string message = "Пароль «x» — готов…";
    const Case cases[] = {
        {message.c_str(), 866, "\x8f\xa0\xe0\xae\xab\xec \"x\" - \xa3\xae\xe2\xae\xa2..."},
        {message.c_str(), 1251, "\xcf\xe0\xf0\xee\xeb\xfc \xabx\xbb \x97 \xe3\xee\xf2\xee\xe2\x85"},
        // No Cyrillic letters at all, but the quotes.
        {message.c_str(), 437, "?????? \xaex\xaf - ?????..."},
        {message.c_str(), 1252, "?????? \xabx\xbb \x97 ?????\x85"},
        {message.c_str(), 65001, message},
        // A stand-in of two letters where the code page lacks the sign, the sign where it has it.
        {"± №", 866, "+- \xfc"},
        {"± №", 437, "\xf1 No"},
        // A character beyond the 16 bits of one UTF-16 unit is one '?'; a stray byte too.
        {"a\U0001F600b\xff", 866, "a?b?"},
        // Every printable ASCII character is itself.
        {" !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~", 866,
         " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"},
        {"a\r\nb\tc", 437, "a\r\nb\tc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " in " << c.codePage);
        EXPECT_EQ(win32::toCodePage(c.text, c.codePage), c.bytes);
    }
}
#endif

// Bytes written in place come out as write() would give them, in order with the rest: those
// that fit the buffer and those that do not (which pass through a copy of their own), and a
// fill that writes fewer bytes than it was given room for.
TEST(StandardOutput, WritesInPlaceWhatWriteWould) {
    const std::string large(200 * 1024, 'x');
    std::string expected;
    ::testing::internal::CaptureStdout();
    {
        StandardOutput out;
        for (int i = 0; i < 5000; ++i) {
            const std::string small = "abc" + std::to_string(i);
            out.writeInPlace(64, [&](char* place) {
                std::memcpy(place, small.data(), small.size());
                return small.size();
            });
            expected += small;
            if (i % 1000 == 0) {
                out.writeInPlace(large.size() + 10, [&](char* place) {
                    std::memcpy(place, large.data(), large.size());
                    return large.size();
                });
                expected += large;
            }
            out.write("-");
            expected += "-";
        }
        EXPECT_TRUE(out.flush());
    }
    const std::string written = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// Once the writer goes, none of the secrets it wrote is left in its buffer: a block that filled
// it, then a shorter one that left the first block's end in place, bytes written in place, and
// bytes never flushed.
TEST(StandardOutput, LeavesNothingWrittenInItsBuffer) {
    auto storage = std::make_unique<unsigned char[]>(sizeof(StandardOutput));
    ::testing::internal::CaptureStdout();
    auto* out = new (storage.get()) StandardOutput;
    const std::string secret(40 * 1024, 'S');
    out->write(secret);
    out->write(secret);  // the first block goes out whole
    out->writeInPlace(16, [](char* place) {
        std::memset(place, 'S', 16);
        return std::size_t{16};
    });
    EXPECT_TRUE(out->flush());
    out->write("S");  // never flushed: the writer's owner flushes what it means to go out
    out->~StandardOutput();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().size(), 2 * secret.size() + 16);
    // Only the buffer: the members after it hold sizes and a pointer, any byte of which may
    // read as an 'S' wherever the allocator put the object.
    EXPECT_EQ(std::count(storage.get(), storage.get() + StandardOutput::kBufferBytes, 'S'), 0);
}

}  // namespace
}  // namespace orvik::platform
