// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program starts it, in the language it takes from the system, for the
// language test: it prints the window's title, the strength readout with the panel open, the
// question of "Очистить список" with its buttons and the About box's title and first line, each
// on a line of its own, and closes.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "window/application.h"
#include "window/clickable_label.h"
#include "window/frm_main.h"

namespace {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A box's title, text and buttons, its line ends as " | ".
QString described(const QMessageBox& box) {
    QStringList buttons;
    for (const QAbstractButton* button : box.buttons())
        buttons << button->text().remove(QLatin1Char('&'));
    buttons.sort();
    return box.windowTitle() + QStringLiteral(": ") +
           box.text().replace(QStringLiteral("\r\n"), QStringLiteral(" | ")) +
           QStringLiteral(" [") + buttons.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Does `act`, answering the message box it opens with its default button after saying it.
void answering(const char* what, const std::function<void()>& act) {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [what] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            say(QString::fromLatin1(what) + QStringLiteral(": ") + described(*box));
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        }
    });
    answer.start(5);
    act();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    using orvik::window::frmMain;
    return orvik::window::runOrvik(argc, argv, [](frmMain& window) {
        QTimer::singleShot(0, &window, [&window] {
            say(QStringLiteral("title: ") + window.windowTitle());
            window.findChild<orvik::window::ClickableLabel*>(QStringLiteral("lblSetup"))->click();
            say(QStringLiteral("readout: ") +
                window.findChild<QLabel*>(QStringLiteral("lblStrength"))
                    ->text()
                    .replace(QLatin1Char('\n'), QStringLiteral(" | ")));
            answering("box", [&window] {
                window.findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
            });
            // F1's shortcut, which the window may not have the keyboard for yet.
            answering("about", [&window] { emit window.findChild<QShortcut*>()->activated(); });
            window.close();
        });
    });
}
