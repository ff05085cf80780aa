// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself, as orvik.exe runs it, driven as a user drives it, for the installer's
// test: put into the folder a program was installed in and started from there, it sets the
// length to 13 and the character set, saves the settings, moves one password into the journal,
// writes the journal to its file and closes. It prints each message box it answers and the
// password. Where the files went is where an installed window keeps them.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

#include "tests/support/press_button.h"
#include "window/application.h"
#include "window/frm_main.h"

namespace {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Clicks the button, saying what each message box it opens says.
void press(orvik::window::frmMain& window, const char* name) {
    orvik::testing::pressButton(window, name, [](const QMessageBox& box) {
        say(box.windowTitle() + QStringLiteral(": ") + box.text());
    });
}

}  // namespace

int main(int argc, char** argv) {
    return orvik::window::runOrvik(argc, argv, [](orvik::window::frmMain& window) {
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QLineEdit*>(QStringLiteral("txtPasswdLen"))
                ->setText(QStringLiteral("13"));
            auto* orvik = window.findChild<QCheckBox*>(QStringLiteral("chOrvik"));
            if (orvik->isChecked())
                orvik->click();
            press(window, "cmdSaveSetup");
            press(window, "cmdGenerate");
            const QString password =
                window.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text();
            press(window, "cmdToJurnal");
            press(window, "cmdSaveD");
            say(QStringLiteral("password: ") + password);
            window.close();
        });
    });
}
