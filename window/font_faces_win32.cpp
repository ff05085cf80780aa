// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fonts.h"

namespace orvik::window {

// Windows has one face of each of these families; there is nothing to choose.
QString quickestFace(const QString& family) {
    return family;
}

}  // namespace orvik::window
