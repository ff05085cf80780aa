// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include <QMessageBox>

namespace orvik::window {

void MessageBoxDialogs::information(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::question(QWidget* parent, const QString& text, const QString& title) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxDialogs::warning(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace orvik::window
