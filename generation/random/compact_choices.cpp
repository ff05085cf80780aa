// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/random/compact_choices.h"

#include <cstring>
#include <limits>

namespace orvik::generation {
namespace {

constexpr double kWordValues = 0x1p64;

}  // namespace

template <typename ByteOf>
void CompactChoices::Digits::make(std::uint64_t values, const ByteOf& byteOf) {
    m = values;
    pairValues = m * m;
    pairs.resize(2 * m * m);
    for (std::uint64_t v = 0; v < m * m; ++v) {
        pairs[2 * v] = byteOf(v / m);
        pairs[2 * v + 1] = byteOf(v % m);
    }
    // More digits to a word waste fewer bits, until m^k comes so near 2^64 that too many words
    // are thrown away: the most is the count that gives the most digits a word on average.
    most = 1;
    double best = 0;
    std::uint64_t power = 1;
    for (unsigned k = 1; k <= 64 && power <= std::numeric_limits<std::uint64_t>::max() / m; ++k) {
        power *= m;
        const std::uint64_t thrownAway = (0 - power) % power;  // 2^64 mod m^k
        const double kept = k * (1 - static_cast<double>(thrownAway) / kWordValues);
        if (kept > best) {
            best = kept;
            most = k;
        }
    }
}

CompactChoices::Layout::Layout(const Digits& d, std::size_t length) {
    if (length == 0)
        return;
    words = (length + d.most - 1) / d.most;
    this->digits = static_cast<unsigned>(length / words);
    longer = length % words;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        std::uint64_t power = 1;
        for (unsigned i = 0; i < this->digits + kind && i < d.most; ++i)
            power *= d.m;
        values[kind] = power;
        thrownAway[kind] = (0 - power) % power;  // 2^64 mod m^k
    }
}

void CompactChoices::StepPairs::make(const char* from, int bits) {
    std::memcpy(tables.data(), from, tables.size());
    k = bits;
    const std::size_t values = std::size_t{1} << k, size = cellElements(k);
    elements.assign(kGridCells * size, 0);
    for (std::size_t cell = 0; cell < kGridCells; ++cell) {
        const char* table = from + cell * kStepValues;
        std::uint16_t* pairs = elements.data() + cell * size;
        for (std::size_t v = 0; v < values * values; ++v) {
            const char two[2] = {table[v % values], table[v / values]};
            std::memcpy(pairs + v, two, 2);
        }
        std::memcpy(pairs + values * values, table, kStepValues);
    }
    for (std::size_t v = 0; v < cells.size(); ++v)
        cells[v] = elements.data() + kAnchorCells[v] * size;
}

void CompactChoices::makePaired(std::string_view set) {
    pairedSet_ = set;
    paired_.make(2 * set.size() - 1, [&](std::uint64_t v) { return set[v / 2]; });
}

void CompactChoices::makeEven(std::string_view set, const SymbolTags& tags) {
    evenSet_ = set;
    even_.tags = tags;
    even_.make(set.size(), [&](std::uint64_t v) { return set[v]; });
    even_.pairTags.resize(set.size() * set.size());
    for (std::size_t v = 0; v < even_.pairTags.size(); ++v) {
        even_.pairTags[v] = tags[static_cast<unsigned char>(set[v / set.size()])] |
                            tags[static_cast<unsigned char>(set[v % set.size()])];
    }
}

}  // namespace orvik::generation
