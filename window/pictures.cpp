// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pictures.h"

namespace orvik::window {

QIcon programIcon() {
    return pictureIcon(QStringLiteral("key"), {16, 32, 48});
}

}  // namespace orvik::window
