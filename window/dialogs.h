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
    enum class Default { Yes, No };
    // A question icon, Yes and No, the one given the default; true for Yes. No is the default
    // where Yes loses something that cannot be had back.
    virtual bool question(QWidget* parent, const QString& text, const QString& title,
                          Default byDefault) = 0;
    // A warning icon and a single OK button, for something that did not happen.
    virtual void warning(QWidget* parent, const QString& text, const QString& title) = 0;
    // The program's icon and a single OK button: what the program is.
    virtual void about(QWidget* parent, const QString& text, const QString& title) = 0;
};

// Modal QMessageBox dialogs.
class MessageBoxDialogs final : public Dialogs {
  public:
    void information(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title,
                  Default byDefault) override;
    void warning(QWidget* parent, const QString& text, const QString& title) override;
    void about(QWidget* parent, const QString& text, const QString& title) override;
};

}  // namespace orvik::window
