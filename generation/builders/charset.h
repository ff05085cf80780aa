// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/said.h"
#include "generation/builders/builder_settings.h"
#include "generation/random/choices.h"
#include "generation/random/draws.h"

namespace orvik::generation {

namespace detail {
inline constexpr std::string_view kLowerRun = "qwertyuiopasdfghjklzxcvbnm";
// The capitals of the lowercase run, in its order.
inline constexpr auto kUpperRun = [] {
    std::array<char, kLowerRun.size()> upper{};
    for (std::size_t i = 0; i < kLowerRun.size(); ++i)
        upper[i] = base::toUpper(kLowerRun[i]);
    return upper;
}();
}  // namespace detail

// The runs a character set is made of, in the set's order: the option that adds one (none for
// the lowercase run, always there), its symbols in their order, and its name in messages.
struct CharsetRun {
    bool CharsetOptions::*option;
    std::string_view symbols;
    std::string_view name;

    bool chosen(const CharsetOptions& options) const {
        return option == nullptr || options.*option;
    }
};
inline constexpr CharsetRun kCharsetRuns[] = {
    {nullptr, detail::kLowerRun, base::toSay("строчные буквы")},
    {&CharsetOptions::digits, "1234567890", base::toSay("цифры")},
    {&CharsetOptions::special, "!@#$%^&()_-+=[]\\:;?/><", base::toSay("спецсимволы")},
    {&CharsetOptions::upper,
     {detail::kUpperRun.data(), detail::kUpperRun.size()},
     base::toSay("прописные буквы")},
};

// The run that `option` adds.
constexpr const CharsetRun& charsetRun(bool CharsetOptions::*option) {
    for (const CharsetRun& run : kCharsetRuns) {
        if (run.option == option)
            return run;
    }
    return kCharsetRuns[0];
}

// The runs whose option is on, one after another.
std::string symbolSet(const CharsetOptions& options);

// Passwords of one length and symbol set, built one after another.
class CharsetBuilder {
  public:
    CharsetBuilder(std::int16_t length, const CharsetOptions& options)
        : length_(length), options_(options), set_(symbolSet(options)) {}

    // Appends `length` symbols drawn independently from the set, the last symbol of the set at
    // half the weight of the others. Reseeds only once, before the first draw, when nothing has
    // reseeded the generator yet. With the described draws, or with any SetChoices
    // (random/choices.h).
    void build(Draws& draws, std::string& password) const;
    template <SetChoices Choices>
    void build(Choices& choices, std::string& password) const {
        const std::size_t start = password.size();
        password.resize(start + length());
        build(choices, password.data() + start);
    }
    // The same password written at `out`, which has room for length() symbols; returns how
    // many it wrote, always length().
    template <SetChoices Choices>
    std::size_t build(Choices& choices, char* out) const {
        if (!choices.reseeded())
            choices.reseed();
        choices.symbols(set_, out, length());
        return length();
    }
    // `count` passwords, each followed by `ending`, written at `out`, which has room for
    // count * (length() + ending.size()) bytes; returns how many bytes it wrote.
    template <SetChoices Choices>
    std::size_t buildLines(Choices& choices, char* out, std::size_t count,
                           std::string_view ending) const {
        if (!choices.reseeded())
            choices.reseed();
        return choices.symbolLines(set_, out, length(), count, ending);
    }
    std::size_t length() const { return static_cast<std::size_t>(length_ > 0 ? length_ : 0); }
    const CharsetOptions& options() const { return options_; }

  private:
    std::int16_t length_;
    CharsetOptions options_;
    std::string set_;
};

// One password of `length` symbols, as CharsetBuilder::build makes it.
std::string buildCharset(std::int16_t length, const CharsetOptions& options, Draws& draws);

}  // namespace orvik::generation
