// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/random/encoding.h"
#include "tests/support/described_weights.h"

namespace orvik::testing {

// Hands the builder its choices from a script, in the order it asks for them.
class ScriptedChoices {
  public:
    explicit ScriptedChoices(std::vector<int> script) : script_(std::move(script)) {}
    void reseed() {}
    bool reseeded() const { return true; }
    int anchor() {
        const int column = next();
        return generation::anchorCell(column, next());
    }
    unsigned step(bool withCase) {
        const int direction = next();
        return generation::stepOf(direction, withCase && next() != 0);
    }
    void groups(const char* tables, char* out, int groups, int size, bool withCase) {
        for (int g = 0; g < groups; ++g) {
            const char* table = tables + anchor() * generation::kStepValues;
            for (int i = 0; i < size; ++i)
                *out++ = table[step(withCase)];
        }
    }

  private:
    int next() {
        EXPECT_LT(at_, script_.size()) << "the builder asks for more choices than scripted";
        return at_ < script_.size() ? script_[at_++] : 0;
    }
    std::vector<int> script_;
    std::size_t at_ = 0;
};

// The outcomes of one choice and their exact weights in whole parts, as CompactChoices makes
// them: the first and last one part, each of the others two.
struct Outcome {
    int value;
    std::uint64_t parts;
};

inline std::vector<Outcome> endsHalved(int first, int last) {
    std::vector<Outcome> out;
    for (int v = first; v <= last; ++v)
        out.push_back({v, static_cast<std::uint64_t>(partsOf(v, first, last))});
    return out;
}

// Every password the real builder can make, each with its probability as a whole number of
// parts of `whole`: every combination of outcomes is fed to it in the order it chooses, and
// passwords that several combinations give are summed.
struct AllPasswords {
    std::map<std::string, std::uint64_t> parts;
    std::uint64_t whole = 1;
};

inline AllPasswords allPasswords(const generation::KeyGrid& grid,
                                 const generation::NeighbourhoodSettings& settings, bool upper) {
    static const auto column = endsHalved(1, generation::kGridColumns);
    static const auto row = endsHalved(1, generation::kGridRows);
    static const auto direction = endsHalved(0, generation::kDirections - 1);
    static const std::vector<Outcome> toUpper = {{0, 1}, {1, 1}};
    static const std::vector<Outcome> whatever = {{1, 1}};

    const auto [groups, size, tail] = settings.shape();
    std::vector<const std::vector<Outcome>*> order;
    for (int g = 0; g < groups; ++g) {
        order.insert(order.end(), {&column, &row});
        for (int s = 0; s < size; ++s) {
            order.push_back(&direction);
            if (upper)
                order.push_back(&toUpper);
        }
    }
    // With no tail symbol nothing is chosen around the tail anchor, so its place cannot change
    // the password.
    order.push_back(tail > 0 ? &column : &whatever);
    order.push_back(tail > 0 ? &row : &whatever);
    for (int s = 0; s < tail; ++s)
        order.push_back(&direction);

    AllPasswords all;
    for (const auto* choice : order) {
        std::uint64_t sum = 0;
        for (const Outcome& o : *choice)
            sum += o.parts;
        all.whole *= sum;
    }
    const generation::NeighbourhoodBuilder builder(grid, settings, upper);
    std::vector<std::size_t> choice(order.size(), 0);
    for (;;) {
        std::vector<int> script;
        std::uint64_t parts = 1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            script.push_back((*order[i])[choice[i]].value);
            parts *= (*order[i])[choice[i]].parts;
        }
        ScriptedChoices choices(script);
        std::string password;
        builder.build(choices, password);
        all.parts[password] += parts;

        std::size_t i = 0;
        while (i < order.size() && ++choice[i] == order[i]->size())
            choice[i++] = 0;
        if (i == order.size())
            return all;
    }
}

}  // namespace orvik::testing
