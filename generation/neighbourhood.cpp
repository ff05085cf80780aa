#include "generation/neighbourhood.h"

#include <algorithm>

#include "generation/conversions.h"

namespace orvik::generation {
namespace {

struct Anchor {
    std::uint8_t column;
    std::uint8_t row;
};

Anchor drawAnchor(Draws& draws) {
    draws.reseed();
    const std::uint8_t column = scaledDraw(draws, 9, 1);
    const std::uint8_t row = scaledDraw(draws, 3, 1);
    return {column, row};
}

// Branch-free, like the decision around it: both depend on random draws, so branches on them
// would mostly be mispredicted.
char upperAscii(char c) {
    const unsigned isLower = static_cast<unsigned>(c - 'a') < 26u;
    return static_cast<char>(c - static_cast<int>(isLower) * ('a' - 'A'));
}

}  // namespace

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

std::string buildNeighbourhood(const KeyGrid& grid, const NeighbourhoodSettings& settings,
                               bool upper, Draws& draws) {
    const int length = settings.length;
    const int group = settings.group;
    const int groups = group == 0 ? 0 : length / group;

    std::string password;
    password.reserve(static_cast<std::size_t>(std::max(length, 0)));
    for (int g = 0; g < groups; ++g) {
        const Anchor anchor = drawAnchor(draws);
        for (int s = 0; s < group; ++s) {
            const std::string& step =
                neighbourKey(grid, settings.radius, anchor.column, anchor.row, draws);
            char symbol = step.empty() ? ' ' : step.front();
            if (upper) {
                const bool toUpper = scaledDraw(draws, 2) == 1;
                symbol = toUpper ? upperAscii(symbol) : symbol;
            }
            password += symbol;
        }
    }

    const Anchor tail = drawAnchor(draws);
    // Counted rather than tested on the length, so that an unfilled grid cannot loop forever.
    for (int s = static_cast<int>(password.size()); s < length; ++s) {
        password += neighbourKey(grid, settings.radius, tail.column, tail.row, draws);
    }
    return password;
}

bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator) {
    const auto group = textToInt32(groupText, separator);
    const auto length = textToInt32(lengthText, separator);
    return group && length && *length < *group;
}

}  // namespace orvik::generation
