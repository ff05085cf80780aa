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

// The symbol, uppercased when `toUpper` is 1. Written without branches: the decision is a
// random draw, so a branch on it would be mispredicted half the time.
char upperWhen(char c, unsigned toUpper) {
    const unsigned isLower = static_cast<unsigned>(c - 'a') < 26u;
    return static_cast<char>(c - static_cast<int>(isLower & toUpper) * ('a' - 'A'));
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

NeighbourhoodBuilder::NeighbourhoodBuilder(const KeyGrid& grid,
                                           const NeighbourhoodSettings& settings, bool upper)
    : settings_(settings), upper_(upper) {
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            for (int d = 0; d < kDirections; ++d) {
                const KeyPosition to =
                    neighbourPosition(settings.radius, static_cast<std::uint8_t>(column),
                                      static_cast<std::uint8_t>(row), d);
                const std::string& cell = grid[to.row - 1][to.column - 1];
                cells_[row - 1][column - 1][d] = &cell;
                symbols_[row - 1][column - 1][d] = cell.empty() ? ' ' : cell.front();
            }
        }
    }
}

// GetOrvikSim, read from a table.
template <typename Table>
const auto& NeighbourhoodBuilder::step(const Table& table, int column, int row, Draws& draws) {
    draws.reseed();
    return table[row - 1][column - 1][scaledDraw(draws, 8)];
}

void NeighbourhoodBuilder::build(Draws& draws, std::string& password) const {
    const int length = settings_.length;
    const int group = settings_.group;
    const int groups = group == 0 ? 0 : length / group;
    const std::size_t start = password.size();

    password.reserve(start + static_cast<std::size_t>(std::max(length, 0)));
    for (int g = 0; g < groups; ++g) {
        const Anchor anchor = drawAnchor(draws);
        for (int s = 0; s < group; ++s) {
            char symbol = step(symbols_, anchor.column, anchor.row, draws);
            if (upper_) {
                symbol = upperWhen(symbol, scaledDraw(draws, 2) == 1);
            }
            password += symbol;
        }
    }

    const Anchor tail = drawAnchor(draws);
    // Counted rather than tested on the length, so that an unfilled grid cannot loop forever.
    for (int s = static_cast<int>(password.size() - start); s < length; ++s)
        password += *step(cells_, tail.column, tail.row, draws);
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
