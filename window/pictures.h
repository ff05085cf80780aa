#pragma once

#include <QIcon>
#include <QString>

#include <initializer_list>

namespace orvik::window {

// An icon drawn from one of the compiled-in SVG pictures at each of the given sizes (and at
// twice each size for high-density screens), so no image plug-in is needed at run time.
QIcon pictureIcon(const QString& name, std::initializer_list<int> sizes);

// The key picture of the window and the program, at 16, 32 and 48 pixels.
QIcon programIcon();

}  // namespace orvik::window
