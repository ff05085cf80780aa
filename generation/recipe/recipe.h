// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "generation/builders/charset.h"
#include "generation/builders/key_grid.h"
#include "generation/builders/neighbourhood.h"
#include "generation/recipe/request.h"
#include "generation/rules/password_rules.h"
#include "generation/rules/rules_builder.h"
#include "generation/rules/set_rules.h"
#include "generation/strength/figures.h"
#include "settings/profile.h"

// The recipe room, on top of the others: how a profile becomes passwords, decided in one
// place, with what the command line asks beyond it (request.h) and the rule that keeps a length
// text a length (length_rule.h). The window's Generate, its strength readout and orvik-gen all
// build from a Recipe, so that the strength shown is, by construction, the strength of what is
// built. Only this room reads the settings' profile.
namespace orvik::generation {

// The settings fields a build reads, named when one of them does not convert.
enum class Field { Length, Radius, Group };

// The message for a field that does not convert, naming it and its permitted values (UTF-8):
// the window's, "Радиус: допустимые значения от 0 до 255".
std::string fieldMessage(Field field);
// Its permitted values alone, for a message that names the field otherwise.
std::string_view fieldRange(Field field);

// A number setting as it comes: a field's text, converted where it is used, or a whole number
// typed on the command line, which takes its place.
struct NumberInput {
    // A text, whatever holds it, stands for itself.
    template <typename Text>
    requires std::convertible_to<const Text&, std::string_view> NumberInput(const Text& text)
        : text(text) {}  // NOLINT(google-explicit-constructor)
    NumberInput(std::optional<int> typed, std::string_view text) : typed(typed), text(text) {}
    std::optional<int> typed;
    std::string_view text;
};

// The length converted to 32 bits, then narrowed to 16; nullopt when it does not convert.
std::optional<std::int16_t> lengthOf(NumberInput length, std::string_view separator);

// Converts the length, radius and group in that order; the first one that does not convert
// (not a number text, or out of its range) is returned instead.
std::variant<NeighbourhoodSettings, Field> readNeighbourhoodSettings(NumberInput length,
                                                                     NumberInput radius,
                                                                     NumberInput group,
                                                                     std::string_view separator);

// The group cap's test: true when both have an integer value and the length's is the smaller,
// so that the group is to become the length: the window copies the length's text.
bool groupExceedsLength(NumberInput length, NumberInput group, std::string_view separator);

class Recipe {
  public:
    // What the next press of Generate makes of the profile. Neighbourhood mode when chOrvik is
    // on (greyed too): the group text becomes the length text when its integer value is the
    // greater (the group cap), then the length, radius and group texts are converted, in that
    // order. Character-set mode: only the length text. The field whose text does not convert
    // comes back instead of a recipe; only a settings file can put such a text into the radius
    // and group fields, and the length rule keeps the length a number from 1 to 999. Number
    // texts in the locale of `decimalSeparator`. `grid` must be filled, and outlive the recipe.
    static std::variant<Recipe, Field> of(const settings::Profile& profile, const KeyGrid& grid,
                                          std::string_view decimalSeparator);
    // The same with what the command line asks beyond the profile: values typed in place of
    // the profile's, and an even draw's options, any of which makes the recipe such a draw in
    // character-set mode. The group cap holds for typed values as for texts. With a site's
    // rules and no length given the length is 20 brought within the rules' range, and the
    // typed classes narrow the rules (rules/set_rules.h). Rules that no password of the length
    // keeps, or that cannot be read, come back as their error.
    static std::variant<Recipe, Field, RulesError> of(const settings::Profile& profile,
                                                      const KeyGrid& grid,
                                                      std::string_view decimalSeparator,
                                                      const Overrides& overrides,
                                                      const SetRequest& request);

    // The recipe is its builder, whose kind is the mode: neighbourhoods, the character set, or
    // an even draw of a set's rules, which is in character-set mode too.
    using Builder = std::variant<NeighbourhoodBuilder, CharsetBuilder, RulesBuilder>;
    const Builder& builder() const { return builder_; }
    Mode mode() const {
        return std::holds_alternative<NeighbourhoodBuilder>(builder_) ? Mode::Neighbourhood
                                                                      : Mode::Charset;
    }
    // How many symbols each password has.
    std::size_t length() const {
        return std::visit([](const auto& builder) { return std::size_t(builder.length()); },
                          builder_);
    }
    // The neighbourhood builder, with its radius and capped group, in neighbourhood mode.
    const NeighbourhoodBuilder* neighbourhood() const {
        return std::get_if<NeighbourhoodBuilder>(&builder_);
    }

    // Appends one password. The kind of draw is the caller's: DescribedChoices gives the
    // window's described sequence of 24-bit draws and reseeds, CompactChoices orvik-gen's exact
    // choices from only the bits they need (random/choices.h). Never fails.
    template <Choices C>
    void build(C& choices, std::string& password) const {
        std::visit([&](const auto& builder) { builder.build(choices, password); }, builder_);
    }

    // Calls `f` with the chosen builder itself (NeighbourhoodBuilder, CharsetBuilder or
    // RulesBuilder), for a caller that builds many passwords in a loop of its own; returns what
    // `f` returns.
    template <typename F>
    decltype(auto) withBuilder(F&& f) const {
        return std::visit(std::forward<F>(f), builder_);
    }

    // The entropy, in bits, of the passwords build makes: CompactChoices' exact weights, which
    // the described draws meet within 2^-24, so both take this figure (strength/figures.h).
    // Drawn evenly, the logarithm of the number of passwords that keep the rules.
    Strength strength() const {
        return std::visit([](const auto& builder) { return strengthOf(builder); }, builder_);
    }
    // The strength, and from it the guesses of the same passwords; exact, or bounds below.
    Figures figures() const {
        return std::visit([](const auto& builder) { return figuresOf(builder); }, builder_);
    }

    // What an even draw keeps, when the recipe has one.
    const SetRules* rules() const {
        const auto* even = std::get_if<RulesBuilder>(&builder_);
        return even != nullptr ? &even->rules() : nullptr;
    }

  private:
    explicit Recipe(Builder builder) : builder_(std::move(builder)) {}

    Builder builder_;
};

// The profile's number field that a field names.
settings::NumberText settings::Profile::*settingOf(Field field);

}  // namespace orvik::generation
