// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "generation/rules/set_rules.h"

namespace orvik::testing {

// Whether `password` keeps `rules` at its length, checked the plain way: every symbol from the
// set, one of every required set (all of them, not only those that count), no run too long.
inline bool keepsRules(std::string_view password, const generation::SetRules& rules) {
    int run = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        if (!rules.symbols.contains(password[i]))
            return false;
        run = i > 0 && password[i] == password[i - 1] ? run + 1 : 1;
        if (rules.maxConsecutive > 0 && run > rules.maxConsecutive)
            return false;
    }
    for (const generation::Requirement& required : rules.required) {
        bool held = false;
        for (const char c : password)
            held = held || required.symbols.contains(c);
        if (!held)
            return false;
    }
    return true;
}

}  // namespace orvik::testing
