// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/crash_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace orvik::platform {

void keepOutOfCrashDumps() {
    // The hard limit too, so that nothing in the process raises it again.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // A core_pattern that pipes to a handler ignores RLIMIT_CORE; a process that is not dumpable
    // gets no core at all (unless suid_dumpable says otherwise, and then only root can read it).
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace orvik::platform
