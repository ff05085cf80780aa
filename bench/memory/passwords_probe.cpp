// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, driven as a user drives it: COUNT passwords generated and moved into the
// journal, the journal written to its file (and, with --clipboard, put on the clipboard), then
// "Очистить" answered "Да", the password field left empty. Then it prints "ready" and stops
// itself (SIGSTOP), so that bench/passwords_in_memory.sh can read its memory as it stands.
//   passwords_probe [COUNT] [--clipboard]      (default 50)
#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/application.h"
#include "window/frm_main.h"

namespace {

// Clicks the button as the user would, answering with its default button (Yes, OK) each
// message box the click opens.
void press(orvik::window::frmMain& window, const char* name) {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
    });
    answer.start(5);
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    QApplication::processEvents();
}

}  // namespace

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
                press(window, "cmdGenerate");
                press(window, "cmdToJurnal");
            }
            press(window, "cmdSaveD");
            if (clipboard)
                press(window, "cmdSaveB");
            press(window, "cmdClear");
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
