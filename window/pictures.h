// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

#include <initializer_list>

namespace orvik::window {

// An icon drawn from one of the compiled-in SVG pictures, offered at the given sizes and drawn
// at whatever size and pixel density it is shown, with no image plug-in needed at run time.
QIcon pictureIcon(const QString& name, std::initializer_list<int> sizes);

// The key picture of the window and the program, at the sizes of ORVIK_PROGRAM_ICON_PIXELS.
QIcon programIcon();

}  // namespace orvik::window
