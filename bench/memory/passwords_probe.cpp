// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, driven as a user drives it: COUNT passwords generated and moved into the
// journal, the journal written to its file (and, with --clipboard, put on the clipboard), then
// "Очистить" answered "Да", the password field left empty. Then it prints "ready" and stops
// itself (SIGSTOP), so that bench/passwords_in_memory.sh can read its memory as it stands.
//   passwords_probe [COUNT] [--clipboard]      (default 50)
#include <signal.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/press_button.h"
#include "window/application.h"
#include "window/frm_main.h"

using orvik::testing::pressButton;

int main(int argc, char** argv) {
    int count = 50;
    bool clipboard = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clipboard") == 0)
            clipboard = true;
        else
            count = std::atoi(argv[i]);
    }
    return orvik::window::runOrvik(argc, argv, [=](orvik::window::frmMain& window) {
        QTimer::singleShot(0, &window, [&window, count, clipboard] {
            for (int i = 0; i < count; ++i) {
                pressButton(window, "cmdGenerate");
                pressButton(window, "cmdToJurnal");
            }
            pressButton(window, "cmdSaveD");
            if (clipboard)
                pressButton(window, "cmdSaveB");
            pressButton(window, "cmdClear");
            // Whatever the steps left for the event loop (repaints, deleted objects) is done.
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::puts("ready");
            std::fflush(stdout);
            ::raise(SIGSTOP);
            QApplication::quit();
        });
    });
}
