// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// A compiled GNU gettext catalogue (a .mo file, as msgfmt writes it from a .po file), read where
// it lies: the programs carry theirs built in (translations/, base/CMakeLists.txt).
namespace orvik::base {

class Catalogue {
  public:
    // `mo` must outlive the catalogue. Bytes that are no catalogue of this machine's byte order
    // make an empty one, which translates nothing.
    explicit Catalogue(std::span<const unsigned char> mo);

    // The translation of a text without forms, or nothing where the catalogue has none.
    std::optional<std::string_view> find(std::string_view source) const;
    // The form for `count` of a text with forms, known by its first source form; nothing where
    // the catalogue has no such text, or its forms do not include the one its rule picks.
    std::optional<std::string_view> find(std::string_view one, std::uint64_t count) const;

    bool empty() const { return count_ == 0; }

  private:
    // The source text of entry i, and its translation, each with its NUL-separated forms.
    std::string_view original(std::uint32_t i) const;
    std::string_view translation(std::uint32_t i) const;
    // The entry whose source, up to its first NUL, is `key`.
    std::optional<std::uint32_t> entry(std::string_view key) const;

    std::span<const unsigned char> mo_;
    std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
    std::string_view plural_ = "n != 1";  // the header's rule, gettext's own by default
};

// The form a catalogue's plural rule (the C expression of its Plural-Forms header, such as
// "n%10==1 && n%100!=11 ? 0 : 2") gives `n`, or nothing for an expression gettext would not
// read, or one that divides by zero.
std::optional<std::uint64_t> pluralForm(std::string_view rule, std::uint64_t n);

// The catalogues built into the program: one for each language of translations/, each made by
// msgfmt from its .po.
struct BuiltInCatalogue {
    std::string_view language;  // "en", "ru"
    std::span<const unsigned char> mo;
};
std::span<const BuiltInCatalogue> builtInCatalogues();

}  // namespace orvik::base
