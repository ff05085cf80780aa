// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace orvik::window {

// The window's message boxes, so that tests can answer them.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // An information icon and a single OK button.
    virtual void information(QWidget* parent, const QString& text, const QString& title) = 0;
    // A question icon, Yes and No with Yes the default; true for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
    // A warning icon and a single OK button, for something that did not happen.
    virtual void warning(QWidget* parent, const QString& text, const QString& title) = 0;
    // The program's icon and a single OK button: what the program is.
    virtual void about(QWidget* parent, const QString& text, const QString& title) = 0;
};

// Modal QMessageBox dialogs.
class MessageBoxDialogs final : public Dialogs {
  public:
    void information(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    void warning(QWidget* parent, const QString& text, const QString& title) override;
    void about(QWidget* parent, const QString& text, const QString& title) override;
};

}  // namespace orvik::window
