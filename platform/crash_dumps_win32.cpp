// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/crash_dumps.h"

#include "platform/win32.h"

// mingw-w64's werapi.h does not compile (it lacks HREPORT), nor does it name the flag: the
// function as kernel32 exports it, and WER_FAULT_REPORTING_FLAG_NOHEAP.
extern "C" HRESULT WINAPI WerSetFlags(DWORD flags);

namespace orvik::platform {

constexpr DWORD kWerNoHeap = 0x1;

// The passwords live on the heap; a report then holds the threads' stacks and registers only.
void keepOutOfCrashDumps() {
    WerSetFlags(kWerNoHeap);
}

}  // namespace orvik::platform
