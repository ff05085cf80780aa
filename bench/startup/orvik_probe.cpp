// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as a user starts it, up to its first frame.
#include "bench/startup/first_paint.h"
#include "window/application.h"
#include "window/frm_main.h"

int main(int argc, char** argv) {
    return orvik::window::runOrvik(
        argc, argv, [](orvik::window::frmMain& window) { new ExitAtFirstPaint(window); });
}
