// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "window/frm_main.h"

// For the programs that drive the real window as a user does (passwords_probe,
// installed_window), where its message boxes are real ones.
namespace orvik::testing {

// Clicks the button as the user would, answering with its default button (Yes, OK) each message
// box the click opens; `seen`, when given, is shown each box first.
inline void pressButton(window::frmMain& window, const char* name,
                        const std::function<void(const QMessageBox&)>& seen = {}) {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (seen)
                seen(*box);
            box->defaultButton() ? box->defaultButton()->click() : box->accept();
        }
    });
    answer.start(5);
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    QApplication::processEvents();
}

}  // namespace orvik::testing
