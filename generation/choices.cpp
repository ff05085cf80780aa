// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/choices.h"

#include <cstring>
#include <limits>

namespace orvik::generation {
namespace {

__extension__ using Wide = unsigned __int128;

constexpr double kWordValues = 18446744073709551616.0;  // 2^64

}  // namespace

inline std::uint64_t CompactChoices::keptWord() {
    // One value below m^2j by Lemire's method: the high part of x * m^2j, unless its low part
    // is below 2^64 mod m^2j. Its j base-m^2 digits are independent and uniform below m^2, each
    // a pair of base-m digits; each multiplication of x by m^2 brings the next of them, from the
    // top, into the high part.
    std::uint64_t x = nextWord();
    if (x * product_ < product_) [[unlikely]] {
        const std::uint64_t thrownAway = (0 - product_) % product_;
        while (x * product_ < thrownAway)
            x = nextWord();
    }
    return x;
}

void CompactChoices::symbols(std::string_view set, char* out, std::size_t count) {
    if (set.empty())
        return;
    if (set != set_)
        prepare(set);
    // In locals, since a store of a char may alias the members.
    const char* pairs = pairs_.data();
    const auto perWord = static_cast<std::size_t>(pairsPerWord_);
    const std::uint64_t values = pairValues_;
    std::size_t i = 0;
    int left = left_;
    while (i < count && left > 0)
        out[i++] = pending_[static_cast<std::size_t>(--left)];
    for (; count - i >= 2 * perWord; i += 2 * perWord) {
        std::uint64_t x = keptWord();
        for (std::size_t d = 0; d < perWord; ++d) {
            const Wide p = Wide{x} * values;
            std::memcpy(out + i + 2 * d, pairs + 2 * static_cast<std::size_t>(p >> 64), 2);
            x = static_cast<std::uint64_t>(p);
        }
    }
    if (i < count) {
        // The word's symbols that this password leaves wait for the next one.
        std::uint64_t x = keptWord();
        for (std::size_t d = 0; d < perWord; ++d) {
            const Wide p = Wide{x} * values;
            std::memcpy(pending_.data() + 2 * d, pairs + 2 * static_cast<std::size_t>(p >> 64), 2);
            x = static_cast<std::uint64_t>(p);
        }
        left = static_cast<int>(2 * perWord);
        while (i < count)
            out[i++] = pending_[static_cast<std::size_t>(--left)];
    }
    left_ = left;
}

void CompactChoices::prepare(std::string_view set) {
    set_ = set;
    left_ = 0;
    const std::uint64_t m = 2 * set.size() - 1;
    pairValues_ = m * m;
    pairs_.resize(2 * pairValues_);
    for (std::uint64_t v = 0; v < pairValues_; ++v) {
        pairs_[2 * v] = set[(v / m) / 2];
        pairs_[2 * v + 1] = set[(v % m) / 2];
    }
    // More pairs to a word waste fewer bits, until m^2j comes so near 2^64 that too many words
    // are thrown away: j is the count that gives the most pairs a word on average.
    double best = 0;
    std::uint64_t product = 1;
    for (int j = 1;
         j <= kMostPairs && product <= std::numeric_limits<std::uint64_t>::max() / pairValues_;
         ++j) {
        product *= pairValues_;
        const std::uint64_t thrownAway = (0 - product) % product;  // 2^64 mod m^2j
        const double pairs = j * (1 - static_cast<double>(thrownAway) / kWordValues);
        if (pairs > best) {
            best = pairs;
            pairsPerWord_ = j;
            product_ = product;
        }
    }
}

}  // namespace orvik::generation
