// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Where every control of the window stands, in twips (1/1440 inch), and the one conversion of
// twips to pixels.
namespace orvik::window {

inline constexpr int kTwipsPerPixel = 15;
// The window's outer width, border included, with the settings panel open.
inline constexpr int kExpandedWidth = 10785;
// Added to the handle's right edge for the outer width with the panel collapsed.
inline constexpr int kCollapsedMargin = 120;

// To the nearest pixel. Every measure the window is drawn with is a whole number of pixels,
// where rounding and truncating agree; a measure between pixels is rounded rather than always
// moved left or up.
constexpr int px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// Places every control of the form, found by its object name, and gives the form its client
// size.
void placeChildren(QWidget& form);

}  // namespace orvik::window
