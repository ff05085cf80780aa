// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/layout.h"

#include <QWidget>

namespace orvik::window {
namespace {

// Holds the window's geometry as a table of object names and rectangles, which placeChildren walks
// once, converting each measure to pixels. Controls are looked up by name, so each must exist and
// carry its object name before the call. Coordinates are relative to a control's own parent, so
// moving a frame carries its contents along.
struct Place {
    const char* name;
    int left, top, width, height;  // twips, from the inside top-left corner of the container
};

// clang-format off
constexpr Place kPlaces[] = {
    {"Frame1", 0, 0, 7260, 6105},           {"frSetup", 7455, 0, 2955, 6105},
    {"lblSetup", 7290, 2565, 120, 1170},    {"lstJurnal", 105, 210, 5895, 5100},
    {"cmdSaveD", 6090, 210, 1065, 540},     {"cmdClear", 6090, 1575, 1065, 540},
    {"cmdSaveB", 6090, 840, 1065, 540},     {"txtPassword", 105, 5460, 5895, 435},
    {"cmdGenerate", 6090, 5460, 1065, 435}, {"cmdToJurnal", 6090, 4935, 435, 435},
    {"cmdSaveSetup", 105, 5670, 2745, 330}, {"chOrvik", 105, 315, 2745, 225},
    {"frOrvik", 120, 630, 2745, 975},       {"txtOrvikR", 1890, 210, 540, 285},
    {"Label1", 735, 210, 630, 195},         {"vsR", 1680, 210, 225, 285},
    {"vsG", 1695, 570, 225, 285},           {"txtOrvikG", 1905, 570, 540, 285},
    {"Label2", 750, 570, 615, 195},         {"Frame2", 135, 1605, 2730, 3975},
    {"Label3", 210, 315, 1170, 195},        {"txtPasswdLen", 1890, 315, 540, 285},
    {"chUR", 210, 735, 1905, 435},          {"chDig", 210, 1260, 1905, 435},
    {"chSSim", 210, 1785, 1905, 435},       {"lblStrength", 210, 2300, 2430, 1500},
};
// clang-format on

constexpr int kClientWidth = 10500, kClientHeight = 6195;

}  // namespace

// The search goes through all descendants, which reaches controls nested in frames; a name not
// found is skipped. For frSetup, left 7455 becomes (7455 + 7) / 15 = 497 pixels.
void placeChildren(QWidget& form) {
    for (const Place& place : kPlaces) {
        if (auto* widget = form.findChild<QWidget*>(QString::fromLatin1(place.name)))
            widget->setGeometry(px(place.left), px(place.top), px(place.width), px(place.height));
    }
    // Fixes the client area, without the border, at 700 by 413 pixels.
    form.setFixedSize(px(kClientWidth), px(kClientHeight));
}

}  // namespace orvik::window
