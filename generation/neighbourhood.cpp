// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/neighbourhood.h"

#include <algorithm>

#include "generation/conversions.h"

namespace orvik::generation {

std::string_view fieldMessage(Field field) {
    switch (field) {
        case Field::Length:
            return "Длина пароля: допустимые значения от 1 до 999";
        case Field::Radius:
            return "Радиус: допустимые значения от 0 до 255";
        case Field::Group:
            return "Группа: допустимые значения от 0 до 255";
    }
    return {};
}

std::optional<std::int16_t> lengthFromText(std::string_view text, std::string_view separator) {
    const auto value = textToInt32(text, separator);
    return value ? narrowToInt16(*value) : std::nullopt;
}

std::variant<NeighbourhoodSettings, Field> readNeighbourhoodSettings(std::string_view lengthText,
                                                                     std::string_view radiusText,
                                                                     std::string_view groupText,
                                                                     std::string_view separator) {
    const auto length = lengthFromText(lengthText, separator);
    if (!length)
        return Field::Length;
    const auto radius = textToUInt8(radiusText, separator);
    if (!radius)
        return Field::Radius;
    const auto group = textToUInt8(groupText, separator);
    if (!group)
        return Field::Group;
    return NeighbourhoodSettings{*length, *radius, *group};
}

NeighbourhoodBuilder::NeighbourhoodBuilder(const KeyGrid& grid,
                                           const NeighbourhoodSettings& settings, bool upper)
    : settings_(settings),
      upper_(upper),
      groups_(settings.group > 0 && settings.length > 0 ? settings.length / settings.group : 0),
      steps_(grid, settings.radius) {}

void NeighbourhoodBuilder::build(Draws& draws, std::string& password) const {
    DescribedChoices choices(draws);
    build(choices, password);
}

std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws) {
    std::string password;
    NeighbourhoodBuilder(grid, settings, upper).build(draws, password);
    return password;
}

bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator) {
    const auto group = textToInt32(groupText, separator);
    const auto length = textToInt32(lengthText, separator);
    return group && length && *length < *group;
}

}  // namespace orvik::generation
