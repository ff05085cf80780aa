// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A password's length, as the settings' length field holds it, the rules bound it and orvik-gen
// takes it: 1 to 999.
namespace orvik::base {

inline constexpr int kShortestLength = 1;
inline constexpr int kLongestLength = 999;

}  // namespace orvik::base
