// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/palette.h"

#include <initializer_list>

namespace orvik::window {

// Every role the window's controls use, from the described colours: the light grey faces, and
// black text on them and on white fields as the classic desktop draws its window text. None is
// left to the desktop's theme, whose dark or high-contrast text would be unreadable on the
// forced grey. Disabled text stays at 4.5:1 or more against what it stands on.
QPalette describedPalette() {
    QPalette palette;
    const QColor black(0, 0, 0), white(255, 255, 255), disabledText(96, 96, 96);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kLightGreyColour);
        palette.setColor(group, QPalette::WindowText, black);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, QColor(240, 240, 240));
        palette.setColor(group, QPalette::Text, black);
        palette.setColor(group, QPalette::PlaceholderText, disabledText);
        palette.setColor(group, QPalette::Button, kLightGreyColour);
        palette.setColor(group, QPalette::ButtonText, black);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::Highlight, QColor(0, 84, 153));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 204));
        palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
    }
    const QPalette::ColorRole roles[] = {QPalette::Window,
                                         QPalette::WindowText,
                                         QPalette::Base,
                                         QPalette::AlternateBase,
                                         QPalette::Text,
                                         QPalette::PlaceholderText,
                                         QPalette::Button,
                                         QPalette::ButtonText,
                                         QPalette::BrightText,
                                         QPalette::Highlight,
                                         QPalette::HighlightedText,
                                         QPalette::ToolTipBase,
                                         QPalette::ToolTipText,
                                         QPalette::Link,
                                         QPalette::LinkVisited};
    for (const QPalette::ColorRole role : roles)
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(110, 110, 110));
    // The bevel shades that Fusion draws buttons and arrows with.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, QColor(236, 236, 236));
        palette.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        palette.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
    }
    return palette;
}

}  // namespace orvik::window
