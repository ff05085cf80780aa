// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe.h"

namespace orvik::generation {
namespace {

std::variant<NeighbourhoodBuilder, CharsetBuilder> builderFor(Mode mode,
                                                              const NeighbourhoodSettings& settings,
                                                              const CharsetOptions& options,
                                                              const KeyGrid& grid) {
    if (mode == Mode::Neighbourhood)
        return NeighbourhoodBuilder(grid, settings, options.upper);
    return CharsetBuilder(settings.length, options);
}

}  // namespace

Recipe::Recipe(Mode mode, const NeighbourhoodSettings& settings, const CharsetOptions& options,
               const KeyGrid& grid)
    : mode_(mode),
      settings_(settings),
      options_(options),
      grid_(&grid),
      builder_(builderFor(mode, settings, options, grid)) {}

std::variant<Recipe, Field> Recipe::of(const settings::Profile& profile, const KeyGrid& grid,
                                       std::string_view separator) {
    const CharsetOptions options{settings::isOn(profile.digits), settings::isOn(profile.special),
                                 settings::isOn(profile.upper)};
    const std::string& lengthText = profile.length.text;
    if (!settings::isOn(profile.orvik)) {
        const auto length = lengthFromText(lengthText, separator);
        if (!length)
            return Field::Length;
        return Recipe(Mode::Charset, {*length, 0, 0}, options, grid);
    }
    const std::string& groupText = groupExceedsLength(lengthText, profile.group.text, separator)
                                       ? lengthText
                                       : profile.group.text;
    const auto read =
        readNeighbourhoodSettings(lengthText, profile.radius.text, groupText, separator);
    if (const Field* field = std::get_if<Field>(&read))
        return *field;
    return Recipe(Mode::Neighbourhood, std::get<NeighbourhoodSettings>(read), options, grid);
}

Strength Recipe::strength() const {
    if (mode_ == Mode::Charset)
        return {charsetStrength(settings_.length, options_), true};
    return neighbourhoodStrength(*grid_, settings_, options_.upper);
}

settings::NumberText settings::Profile::*settingOf(Field field) {
    switch (field) {
        case Field::Length:
            return &settings::Profile::length;
        case Field::Radius:
            return &settings::Profile::radius;
        case Field::Group:
            return &settings::Profile::group;
    }
    return &settings::Profile::length;
}

}  // namespace orvik::generation
