// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The builders room: the key grid (key_grid.h), the neighbour step's model (step_model.h), and
// the neighbourhood and character-set builders (neighbourhood.h, charset.h), with the settings
// they are made from here. A builder draws through the choices of random/ and tells nothing of
// its strength: strength/ counts that from the models the builders expose.
namespace orvik::generation {

// How a neighbourhood password is cut: `groups` groups of `size` steps, each around an anchor
// of its own, then a tail of `tail` steps around one more anchor, shorter than a group.
struct Shape {
    int groups = 0, size = 0, tail = 0;
};

struct NeighbourhoodSettings {
    std::int16_t length = 0;  // L
    std::uint8_t radius = 0;  // R
    std::uint8_t group = 0;   // G; 0 makes the whole password from the tail anchor

    // L / G groups of G, the rest the tail; no symbol for a length below 1.
    constexpr Shape shape() const {
        const int symbols = length > 0 ? length : 0;
        const int groups = group > 0 ? symbols / group : 0;
        return {groups, group, symbols - groups * group};
    }
};

struct CharsetOptions {
    bool digits = false;   // "1234567890"
    bool special = false;  // 22 special characters
    bool upper = false;    // the capitals of the lowercase run
};

}  // namespace orvik::generation
