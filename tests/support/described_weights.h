// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generation/random/encoding.h"

// The described weights, written out apart from the code that makes them, and tables of steps
// that show one thing each, for the tests of the choices.
namespace orvik::testing {

// Of a choice's outcomes `first` to `last`, the parts `value` has: the first and the last one
// each, every other two.
constexpr int partsOf(int value, int first, int last) {
    return value == first || value == last ? 1 : 2;
}

// An anchor's parts of 18 * 6: its column's of 18 times its row's of 6.
constexpr int anchorParts(int cell) {
    return partsOf(cell % generation::kGridColumns + 1, 1, generation::kGridColumns) *
           partsOf(cell / generation::kGridColumns + 1, 1, generation::kGridRows);
}
constexpr double anchorShare(int cell) {
    return anchorParts(cell) / 108.0;
}
// A column's share, 1 to 10.
constexpr double columnShare(int column) {
    return partsOf(column, 1, generation::kGridColumns) / 18.0;
}

// Every anchor's symbol pair, the anchors' cells as '0' + cell, weighing the product of the two
// anchors' shares: two anchors drawn independently.
inline std::map<std::string, double> anchorPairShares() {
    std::map<std::string, double> shares;
    for (int a = 0; a < generation::kGridCells; ++a) {
        for (int b = 0; b < generation::kGridCells; ++b)
            shares[std::string{static_cast<char>('0' + a), static_cast<char>('0' + b)}] =
                anchorShare(a) * anchorShare(b);
    }
    return shares;
}

// Every pair of a set's symbols drawn independently, the last symbol of the set at half the
// weight of each of the others.
inline std::map<std::string, double> symbolPairShares(std::string_view set) {
    const auto share = [&](char c) {
        return (c == set.back() ? 1.0 : 2.0) / static_cast<double>(2 * set.size() - 1);
    };
    std::map<std::string, double> shares;
    for (const char a : set) {
        for (const char b : set)
            shares[std::string{a, b}] = share(a) * share(b);
    }
    return shares;
}

// A builder's tables, kStepValues symbols for each anchor, whose symbol at an anchor's cell and
// a step value is show(cell, value): a table that shows one thing of a draw.
template <typename Show>
std::vector<char> tableShowing(const Show& show) {
    std::vector<char> table(generation::kGridCells * generation::kStepValues);
    for (int a = 0; a < generation::kGridCells; ++a) {
        for (int v = 0; v < generation::kStepValues; ++v)
            table[static_cast<std::size_t>(a * generation::kStepValues + v)] =
                static_cast<char>(show(a, v));
    }
    return table;
}
// The tables that show the anchor's cell and the step value, each as '0' and more.
inline std::vector<char> anchorTable() {
    return tableShowing([](int a, int) { return '0' + a; });
}
inline std::vector<char> stepTable() {
    return tableShowing([](int, int v) { return '0' + v; });
}

}  // namespace orvik::testing
