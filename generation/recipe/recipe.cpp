// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/recipe/recipe.h"

#include "base/said.h"
#include "settings/number_text.h"

namespace orvik::generation {

using base::kSpecialSymbols;
using base::SymbolSet;

namespace {

struct FieldText {
    base::Said name, range;
};

// Written out for the catalogues, and checked against the lengths.
constexpr base::Said kLengthValues = base::said("допустимые значения от 1 до 999");
static_assert(settings::namesLengthRange(kLengthValues.russian));
// A radius and a group are each a byte.
constexpr base::Said kByteValues = base::said("допустимые значения от 0 до 255");

FieldText textOf(Field field) {
    switch (field) {
        case Field::Length:
            return {base::said("Длина пароля"), kLengthValues};
        case Field::Radius:
            return {base::said("Радиус"), kByteValues};
        case Field::Group:
            return {base::said("Группа"), kByteValues};
    }
    return {};
}

}  // namespace

std::string fieldMessage(Field field) {
    const FieldText text = textOf(field);
    return std::string(base::text(text.name)).append(": ").append(base::text(text.range));
}

std::string_view fieldRange(Field field) {
    return base::text(textOf(field).range);
}

namespace {

std::optional<std::int32_t> int32Of(NumberInput input, std::string_view separator) {
    if (input.typed)
        return *input.typed;
    return settings::textToInt32(input.text, separator);
}

std::optional<std::uint8_t> uint8Of(NumberInput input, std::string_view separator) {
    if (input.typed)
        return settings::narrowToUInt8(*input.typed);
    return settings::textToUInt8(input.text, separator);
}

}  // namespace

std::optional<std::int16_t> lengthOf(NumberInput length, std::string_view separator) {
    const auto value = int32Of(length, separator);
    return value ? settings::narrowToInt16(*value) : std::nullopt;
}

std::variant<NeighbourhoodSettings, Field> readNeighbourhoodSettings(NumberInput lengthInput,
                                                                     NumberInput radiusInput,
                                                                     NumberInput groupInput,
                                                                     std::string_view separator) {
    const auto length = lengthOf(lengthInput, separator);
    if (!length)
        return Field::Length;
    const auto radius = uint8Of(radiusInput, separator);
    if (!radius)
        return Field::Radius;
    const auto group = uint8Of(groupInput, separator);
    if (!group)
        return Field::Group;
    return NeighbourhoodSettings{*length, *radius, *group};
}

bool groupExceedsLength(NumberInput length, NumberInput group, std::string_view separator) {
    const auto groupValue = int32Of(group, separator);
    const auto lengthValue = int32Of(length, separator);
    return groupValue && lengthValue && *lengthValue < *groupValue;
}

namespace {

// A typed value where there is one, else the profile's check box.
bool chosen(const std::optional<bool>& typed, settings::Check box) {
    return typed.value_or(settings::isOn(box));
}

// The rules an even draw keeps: a site's, or the chosen classes, adjusted as asked.
std::variant<SetRules, RulesError> setRulesOf(const CharsetOptions& options,
                                              const SetRequest& request, const Overrides& typed) {
    std::optional<SymbolSet> specials;
    if (request.specials) {
        auto read = specialsFromText(*request.specials);
        if (const auto* error = std::get_if<RulesError>(&read))
            return *error;
        specials = std::get<SymbolSet>(read);
    }
    const SetAdjustments adjustments{request.noLookAlikes, request.requireEach};
    if (!request.rules) {
        const SymbolSet described(charsetRun(&CharsetOptions::special).symbols);
        return setRules(options, specials.value_or(described), adjustments);
    }
    const auto parsed = parsePasswordRules(*request.rules, specials.value_or(kSpecialSymbols));
    if (const auto* error = std::get_if<RulesError>(&parsed))
        return *error;
    return setRules(std::get<PasswordRules>(parsed), adjustments,
                    {typed.upper, typed.digits, typed.specials});
}

}  // namespace

std::variant<Recipe, Field> Recipe::of(const settings::Profile& profile, const KeyGrid& grid,
                                       std::string_view separator) {
    auto made = of(profile, grid, separator, Overrides{}, SetRequest{});
    if (const Field* field = std::get_if<Field>(&made))
        return *field;
    // Without a request there are no rules to refuse.
    return std::get<Recipe>(std::move(made));
}

std::variant<Recipe, Field, RulesError> Recipe::of(const settings::Profile& profile,
                                                   const KeyGrid& grid, std::string_view separator,
                                                   const Overrides& overrides,
                                                   const SetRequest& request) {
    const CharsetOptions options{chosen(overrides.digits, profile.digits),
                                 chosen(overrides.specials, profile.special),
                                 chosen(overrides.upper, profile.upper)};
    const NumberInput length(overrides.length, profile.length.text);
    const NumberInput radius(overrides.radius, profile.radius.text);
    const NumberInput group(overrides.group, profile.group.text);
    if (request.any()) {
        auto made = setRulesOf(options, request, overrides);
        if (const auto* error = std::get_if<RulesError>(&made))
            return *error;
        SetRules rules = std::get<SetRules>(std::move(made));
        int chosenLength = defaultLength(rules);
        if (overrides.length || !request.rules) {
            const auto read = lengthOf(length, separator);
            if (!read)
                return Field::Length;
            chosenLength = *read;
        }
        if (auto error = lengthError(rules, chosenLength))
            return *std::move(error);
        return Recipe(Builder(std::in_place_type<RulesBuilder>, rules, chosenLength));
    }
    const bool neighbourhood = overrides.mode.value_or(settings::isOn(profile.orvik)
                                                           ? Mode::Neighbourhood
                                                           : Mode::Charset) == Mode::Neighbourhood;
    if (!neighbourhood) {
        const auto read = lengthOf(length, separator);
        if (!read)
            return Field::Length;
        return Recipe(CharsetBuilder(*read, options));
    }
    const NumberInput capped = groupExceedsLength(length, group, separator) ? length : group;
    const auto read = readNeighbourhoodSettings(length, radius, capped, separator);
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
