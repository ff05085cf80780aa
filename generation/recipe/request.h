// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What orvik-gen asks of a recipe beyond the profile the settings file gives, as the command
// line typed it: values in place of the profile's, and the options of an even draw.
namespace orvik::generation {

enum class Mode { Neighbourhood, Charset };

// The seven settings as typed, each checked when it was read (a length of 1 to 999, a radius
// of 0 to 255, a group of 1 to 255); one not given is the profile's.
struct Overrides {
    // Each initialised, so that a designated initialiser may leave any out.
    std::optional<Mode> mode = std::nullopt;
    std::optional<int> length = std::nullopt, radius = std::nullopt, group = std::nullopt;
    std::optional<bool> upper = std::nullopt, digits = std::nullopt, specials = std::nullopt;
};

// The character set drawn evenly from every password that keeps its rules (rules/rules_builder.h):
// a site's rules, or the profile's classes, with these adjustments. Any of them is such a draw.
struct SetRequest {
    std::optional<std::string> rules = std::nullopt;     // a site's rules, passwordrules format
    std::optional<std::string> specials = std::nullopt;  // specials in place of the described run
    bool noLookAlikes = false;  // the symbols of kLookAlikes leave every set
    bool requireEach = false;   // a symbol at least of every class chosen or named

    bool any() const { return rules || specials || noLookAlikes || requireEach; }
};

}  // namespace orvik::generation
