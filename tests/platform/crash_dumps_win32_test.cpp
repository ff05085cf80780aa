// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/crash_dumps.h"
#include "platform/win32.h"

// As kernel32 exports it; mingw-w64's werapi.h does not compile.
extern "C" HRESULT WINAPI WerGetFlags(HANDLE process, PDWORD flags);

namespace orvik::testing {
namespace {

TEST(CrashDumps, ErrorReportsLeaveTheHeapOut) {
    platform::keepOutOfCrashDumps();
    DWORD flags = 0;
    const HRESULT read = WerGetFlags(GetCurrentProcess(), &flags);
    if (read == E_NOTIMPL)
        GTEST_SKIP() << "this system keeps no error-reporting flags (Wine)";
    ASSERT_EQ(read, S_OK);
    EXPECT_EQ(flags & 0x1, 0x1u) << "WER_FAULT_REPORTING_FLAG_NOHEAP";
}

}  // namespace
}  // namespace orvik::testing
