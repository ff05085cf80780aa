// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvik::platform {

// Keeps the process's memory, which holds passwords, out of crash dumps; both programs call it
// first thing. Linux: no core file (RLIMIT_CORE 0, also for a handler that core_pattern pipes
// to) and not dumpable, which keeps the user's other processes from reading it too. Windows:
// Windows Error Reporting leaves the heap out of its reports. What the system refuses stays as
// it was: the programs run on.
void keepOutOfCrashDumps();

}  // namespace orvik::platform
