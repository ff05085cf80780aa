// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace orvik::window {

// The window's width with its border, as the settings panel opens and closes it: the system's
// frame, which only a shown window knows, is taken off to give the client's width, and a window
// widened near the edge of its screen moves back onto it.
class OuterWidth {
  public:
    explicit OuterWidth(QWidget& window) : window_(window) {}

    // The outer width in twips, applied at once where the window is shown.
    void setTwips(int twips);
    // Applies it again, once the window knows its border.
    void apply();

  private:
    void keepOnScreen();

    QWidget& window_;
    int pixels_ = 0;
};

}  // namespace orvik::window
