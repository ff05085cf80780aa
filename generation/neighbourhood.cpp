// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/neighbourhood.h"

#include <algorithm>

#include "generation/conversions.h"

namespace orvik::generation {

namespace {

struct FieldText {
    std::string_view name, range;
};

FieldText textOf(Field field) {
    switch (field) {
        case Field::Length:
            return {"Длина пароля", "допустимые значения от 1 до 999"};
        case Field::Radius:
            return {"Радиус", "допустимые значения от 0 до 255"};
        case Field::Group:
            return {"Группа", "допустимые значения от 0 до 255"};
    }
    return {};
}

}  // namespace

std::string fieldMessage(Field field) {
    const FieldText text = textOf(field);
    return std::string(text.name).append(": ").append(text.range);
}

std::string_view fieldRange(Field field) {
    return textOf(field).range;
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
      groups_(settings.group > 0 && settings.length > 0 ? settings.length / settings.group : 0) {
    // The window makes a builder for every password: each of the nine directions is worked
    // out once, and the 32 steps copy them.
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            const auto anchor = static_cast<std::size_t>(anchorCell(column, row));
            std::array<const std::string*, kDirections> landing{};
            for (int d = 0; d < kDirections; ++d) {
                const KeyPosition to =
                    neighbourPosition(settings.radius, static_cast<std::uint8_t>(column),
                                      static_cast<std::uint8_t>(row), d);
                landing[static_cast<std::size_t>(d)] = &grid[to.row - 1][to.column - 1];
            }
            for (unsigned step = 0; step < kStepUpper; ++step) {
                const std::string& cell = *landing[static_cast<std::size_t>(stepDirection(step))];
                const char symbol = cell.empty() ? ' ' : cell.front();
                const bool letter = symbol >= 'a' && symbol <= 'z';
                tails_[anchor][step] = cell.empty() ? '\0' : cell.front();
                symbols_[anchor][step] = symbol;
                symbols_[anchor][step | kStepUpper] =
                    letter ? static_cast<char>(symbol - 'a' + 'A') : symbol;
            }
        }
    }
}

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
