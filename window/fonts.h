// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

namespace orvik::window {

// A family's name without the foundry that font listings add to it ("Nimbus Mono PS [urw]").
QString familyName(const QString& listed);

// The name to ask Qt for so that it opens the quickest face of an installed family: with a
// foundry ("Nimbus Mono PS [UKWN]") where the family has Type 1 faces beside faces of another
// format, else the family itself. One file per system.
QString quickestFace(const QString& family);

// A font of the first family in `families` that is installed, else the platform's choice for
// `hint`. Families are compared by their installed names, so that no missing name goes through
// the platform's slow alias and fallback search at start-up.
QFont installedFont(const QStringList& families, QFont::StyleHint hint, double points, bool bold);

// The families this program asks for, in order of preference.
// Courier, as Windows has it, or a look-alike, for password text: it joins no letters into one
// glyph (no ligatures), whatever family the system puts in its place.
QFont courierFont(double points, bool bold);
QFont verdanaFont(double points, bool bold);
QFont defaultFont();  // the window's own default, 8 points

}  // namespace orvik::window
