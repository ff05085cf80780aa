// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe.h"

#include "settings/number_text.h"

namespace orvik::generation {

namespace {

struct FieldText {
    std::string_view name, range;
};

constexpr auto kLengthValues = settings::fixed("допустимые значения ") + settings::kLengthRange;

FieldText textOf(Field field) {
    switch (field) {
        case Field::Length:
            return {"Длина пароля", kLengthValues.view()};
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
    const auto value = settings::textToInt32(text, separator);
    return value ? settings::narrowToInt16(*value) : std::nullopt;
}

std::variant<NeighbourhoodSettings, Field> readNeighbourhoodSettings(std::string_view lengthText,
                                                                     std::string_view radiusText,
                                                                     std::string_view groupText,
                                                                     std::string_view separator) {
    const auto length = lengthFromText(lengthText, separator);
    if (!length)
        return Field::Length;
    const auto radius = settings::textToUInt8(radiusText, separator);
    if (!radius)
        return Field::Radius;
    const auto group = settings::textToUInt8(groupText, separator);
    if (!group)
        return Field::Group;
    return NeighbourhoodSettings{*length, *radius, *group};
}

bool groupExceedsLength(std::string_view lengthText, std::string_view groupText,
                        std::string_view separator) {
    const auto group = settings::textToInt32(groupText, separator);
    const auto length = settings::textToInt32(lengthText, separator);
    return group && length && *length < *group;
}

namespace {

CharsetOptions charsetOptionsOf(const settings::Profile& profile) {
    return {settings::isOn(profile.digits), settings::isOn(profile.special),
            settings::isOn(profile.upper)};
}

// The rules an even draw keeps: a site's, or the profile's classes, adjusted as asked.
std::variant<SetRules, RulesError> setRulesOf(const CharsetOptions& options,
                                              const SetRequest& request) {
    const Adjustments adjustments{request.noLookAlikes, request.requireEach};
    std::optional<SymbolSet> specials;
    if (request.specials) {
        auto read = specialsFromText(*request.specials);
        if (const auto* error = std::get_if<RulesError>(&read))
            return *error;
        specials = std::get<SymbolSet>(read);
    }
    if (!request.rules) {
        const SymbolSet described(charsetRun(&CharsetOptions::special).symbols);
        return setRules(options, specials.value_or(described), adjustments);
    }
    const auto parsed = parsePasswordRules(*request.rules, specials.value_or(kSpecialSymbols));
    if (const auto* error = std::get_if<RulesError>(&parsed))
        return *error;
    return setRules(std::get<PasswordRules>(parsed), adjustments);
}

}  // namespace

std::variant<Recipe, Field> Recipe::of(const settings::Profile& profile, const KeyGrid& grid,
                                       std::string_view separator) {
    auto made = of(profile, grid, separator, SetRequest{});
    if (const Field* field = std::get_if<Field>(&made))
        return *field;
    // Without a request there are no rules to refuse.
    return std::get<Recipe>(std::move(made));
}

std::variant<Recipe, Field, RulesError> Recipe::of(const settings::Profile& profile,
                                                   const KeyGrid& grid, std::string_view separator,
                                                   const SetRequest& request) {
    const CharsetOptions options = charsetOptionsOf(profile);
    const std::string& lengthText = profile.length.text;
    if (request.any()) {
        auto made = setRulesOf(options, request);
        if (const auto* error = std::get_if<RulesError>(&made))
            return *error;
        SetRules rules = std::get<SetRules>(std::move(made));
        int length = defaultLength(rules);
        if (request.lengthGiven || !request.rules) {
            const auto read = lengthFromText(lengthText, separator);
            if (!read)
                return Field::Length;
            length = *read;
        }
        if (auto error = lengthError(rules, length))
            return *std::move(error);
        return Recipe(Builder(std::in_place_type<RulesBuilder>, rules, length));
    }
    if (!settings::isOn(profile.orvik)) {
        const auto length = lengthFromText(lengthText, separator);
        if (!length)
            return Field::Length;
        return Recipe(CharsetBuilder(*length, options));
    }
    const std::string& groupText = groupExceedsLength(lengthText, profile.group.text, separator)
                                       ? lengthText
                                       : profile.group.text;
    const auto read =
        readNeighbourhoodSettings(lengthText, profile.radius.text, groupText, separator);
    if (const Field* field = std::get_if<Field>(&read))
        return *field;
    return Recipe(NeighbourhoodBuilder(grid, std::get<NeighbourhoodSettings>(read), options.upper));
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
