// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::base {

// The most characters of a user's text that a message quotes.
inline constexpr std::size_t kShownCharacters = 100;

// Outside text (a path, a system's reason) as a message may show it: valid UTF-8 in which
// every C0 and C1 control character, DEL, bidirectional control (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) and byte that is no part of valid UTF-8 is a '?', so
// that nothing in it can drive a terminal or reorder the line it stands in.
std::string displayed(std::string_view text);

// A user's text (an argument, a file name) as a message shows it back: displayed(), and a
// longer text cut in its middle to kShownCharacters characters, "…" marking the cut, so that
// both ends stay in sight and the message stays one readable line. Characters are UTF-8
// sequences, never split.
std::string shown(std::string_view text);

}  // namespace orvik::base
