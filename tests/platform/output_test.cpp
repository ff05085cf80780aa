// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace orvik::platform {
namespace {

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

}  // namespace
}  // namespace orvik::platform
