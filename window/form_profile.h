// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

#include "settings/profile.h"

class QCheckBox;
class QLineEdit;

// Between the window's settings controls and the profile: the one place that knows which
// control holds which setting.
namespace orvik::window {

struct ProfileControls {
    QLineEdit* txtOrvikR;
    QLineEdit* txtOrvikG;
    QCheckBox* chOrvik;
    QLineEdit* txtPasswdLen;
    QCheckBox* chUR;
    QCheckBox* chDig;
    QCheckBox* chSSim;
};

// The settings as the controls hold them now: the fields' whole texts, the boxes' values.
settings::Profile profileOf(const ProfileControls& controls);

// Sets every control from the profile in the order of the settings load: chOrvik, chUR, chDig,
// chSSim, txtPasswdLen, txtOrvikR, txtOrvikG. A control whose value changes reacts at once (its
// click or change handler runs) before the next is set; one whose value is the same raises
// nothing.
void showProfile(const ProfileControls& controls, const settings::Profile& profile);

// A check box's value, and the box set to one, as the program sets it (the user's clicks
// never grey a box).
settings::Check checkOf(const QCheckBox* box);
void setCheck(QCheckBox* box, settings::Check value);

}  // namespace orvik::window
