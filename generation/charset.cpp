// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/charset.h"

#include <algorithm>
#include <string_view>

#include "generation/choices.h"

namespace orvik::generation {
namespace {

// Order matters: the last symbol of the finished set is drawn at half weight, 'm' when no option
// is on.
constexpr std::string_view kLower = "qwertyuiopasdfghjklzxcvbnm";
constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kSpecial = "!@#$%^&()_-+=[]\\:;?/><";

}  // namespace

std::string symbolSet(const CharsetOptions& options) {
    std::string set(kLower);
    if (options.digits)
        set += kDigits;
    if (options.special)
        set += kSpecial;
    // Capitals go last, so with every option on the set has 26 + 10 + 22 + 26 = 84 symbols and 'M'
    // gets the half weight.
    if (options.upper) {
        for (char c : kLower)
            set += static_cast<char>(c - 'a' + 'A');
    }
    return set;
}

void CharsetBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

// A zero or negative length gives an empty string.
std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws) {
    std::string password;
    CharsetBuilder(length, options).build(draws, password);
    return password;
}

}  // namespace orvik::generation
