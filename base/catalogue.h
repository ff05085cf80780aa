// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The catalogues of translations/*.po, built into the programs as tables, which then need no
// file beside them (cmake/built_in_catalogues.sh).
namespace orvik::base {

// One entry of a catalogue, or one form of an entry with forms, known by its first source form.
struct Translation {
    std::string_view source;
    int form;  // -1 for a text without forms
    std::string_view text;
};

// The form a count takes in a language: its catalogue's plural rule.
using PluralRule = std::uint64_t (*)(std::uint64_t n);

class Catalogue {
  public:
    Catalogue() = default;  // translates nothing, as the source language's
    Catalogue(std::span<const Translation> translations, PluralRule rule);

    // The translation of a text without forms, or nothing where the catalogue has none.
    std::optional<std::string_view> find(std::string_view source) const;
    // The form for `count` of a text with forms, known by its first source form; nothing where
    // the catalogue has no such text, or its forms do not include the one its rule picks.
    std::optional<std::string_view> find(std::string_view one, std::uint64_t count) const;

    bool empty() const { return sorted_.empty(); }

  private:
    std::optional<std::string_view> entry(std::string_view source, int form) const;

    std::vector<const Translation*> sorted_;  // by source, then form
    PluralRule rule_ = nullptr;
};

struct BuiltInCatalogue {
    std::string_view language;  // "en", "ru"
    std::span<const Translation> translations;
    PluralRule rule;
};
std::span<const BuiltInCatalogue> builtInCatalogues();

}  // namespace orvik::base
