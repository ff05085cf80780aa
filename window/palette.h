// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// The window's colours, all of them set here, so that no desktop theme can change them.
namespace orvik::window {

inline const QColor kLightGreyColour{224, 224, 224};  // the window, the frames, the buttons
inline const QColor kSilverColour{192, 192, 192};     // the handle between the frames

// Every role the window's controls use, from the described colours.
QPalette describedPalette();

}  // namespace orvik::window
