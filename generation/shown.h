// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::generation {

// The most characters of a user's text that a message quotes.
inline constexpr std::size_t kShownCharacters = 100;

// A user's text (an argument, a file name) as a message shows it back: control characters as
// '?', since they could drive the terminal; a longer text cut in its middle to
// kShownCharacters characters, "…" marking the cut, so that both ends stay in sight and the
// message stays one readable line. Characters are UTF-8 sequences, never split.
std::string shown(std::string_view text);

}  // namespace orvik::generation
