// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvik/config.h"
#include "platform/crash_dumps.h"
#include "platform/files.h"
#include "platform/running.h"
#include "window/application.h"

int main(int argc, char** argv) {
    orvik::platform::keepOutOfCrashDumps();
    orvik::platform::reportFileSizeLimits();
    orvik::platform::announceRunning(ORVIK_RUNNING_WINDOW);
    return orvik::window::runOrvik(argc, argv);
}
