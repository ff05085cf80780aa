// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/choices.h"

#include <cstring>
#include <limits>

namespace orvik::generation {
namespace {

__extension__ using Wide = unsigned __int128;

constexpr double kWordValues = 18446744073709551616.0;  // 2^64

}  // namespace

inline std::uint64_t CompactChoices::keptWord(const Digits& digits) {
    // One value below m^2j by Lemire's method: the high part of x * m^2j, unless its low part
    // is below 2^64 mod m^2j. Its j base-m^2 digits are independent and uniform below m^2, each
    // a pair of base-m digits; each multiplication of x by m^2 brings the next of them, from the
    // top, into the high part.
    const std::uint64_t product = digits.product;
    std::uint64_t x = nextWord();
    if (x * product < product) [[unlikely]] {
        const std::uint64_t thrownAway = (0 - product) % product;
        while (x * product < thrownAway)
            x = nextWord();
    }
    return x;
}

void CompactChoices::symbols(std::string_view set, char* out, std::size_t count) {
    if (set.empty())
        return;
    if (set != set_) {
        set_ = set;
        paired_.make(2 * set.size() - 1, [&](std::uint64_t v) { return set[v / 2]; });
    }
    draw(paired_, out, count);
}

void CompactChoices::uniforms(unsigned n, char* out, std::size_t count) {
    if (n == 0)
        return;
    if (n != evenValues_) {
        evenValues_ = n;
        even_.make(n, [](std::uint64_t v) { return static_cast<char>(v); });
    }
    draw(even_, out, count);
}

void CompactChoices::draw(Digits& digits, char* out, std::size_t count) {
    // In locals, since a store of a char may alias the members.
    const char* pairs = digits.pairs.data();
    const auto perWord = static_cast<std::size_t>(digits.pairsPerWord);
    const std::uint64_t values = digits.pairValues;
    std::size_t i = 0;
    int left = digits.left;
    while (i < count && left > 0)
        out[i++] = digits.pending[static_cast<std::size_t>(--left)];
    for (; count - i >= 2 * perWord; i += 2 * perWord) {
        std::uint64_t x = keptWord(digits);
        for (std::size_t d = 0; d < perWord; ++d) {
            const Wide p = Wide{x} * values;
            std::memcpy(out + i + 2 * d, pairs + 2 * static_cast<std::size_t>(p >> 64), 2);
            x = static_cast<std::uint64_t>(p);
        }
    }
    if (i < count) {
        // The word's values that this password leaves wait for the next one.
        std::uint64_t x = keptWord(digits);
        for (std::size_t d = 0; d < perWord; ++d) {
            const Wide p = Wide{x} * values;
            std::memcpy(digits.pending.data() + 2 * d,
                        pairs + 2 * static_cast<std::size_t>(p >> 64), 2);
            x = static_cast<std::uint64_t>(p);
        }
        left = static_cast<int>(2 * perWord);
        while (i < count)
            out[i++] = digits.pending[static_cast<std::size_t>(--left)];
    }
    digits.left = left;
}

template <typename ByteOf>
void CompactChoices::Digits::make(std::uint64_t m, const ByteOf& byteOf) {
    left = 0;
    pairValues = m * m;
    pairs.resize(2 * pairValues);
    for (std::uint64_t v = 0; v < pairValues; ++v) {
        pairs[2 * v] = byteOf(v / m);
        pairs[2 * v + 1] = byteOf(v % m);
    }
    // More pairs to a word waste fewer bits, until m^2j comes so near 2^64 that too many words
    // are thrown away: j is the count that gives the most pairs a word on average.
    double best = 0;
    std::uint64_t power = 1;
    for (int j = 1;
         j <= kMostPairs && power <= std::numeric_limits<std::uint64_t>::max() / pairValues; ++j) {
        power *= pairValues;
        const std::uint64_t thrownAway = (0 - power) % power;  // 2^64 mod m^2j
        const double kept = j * (1 - static_cast<double>(thrownAway) / kWordValues);
        if (kept > best) {
            best = kept;
            pairsPerWord = j;
            product = power;
        }
    }
}

}  // namespace orvik::generation
