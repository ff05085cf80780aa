// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/fixed_text.h"

// What the programs say in the user's language, but for the window's own texts, which are Qt's
// (tr()): orvik-gen's every word, and what the window shows from below it. Each text is written
// in Russian, the source language, in its module's table, marked by said() or saidCounted(),
// which xgettext looks for when it gathers the catalogues (translations/*.po); the catalogue of
// the language in use gives it in that language, and the Russian stays where a catalogue has
// none. The language is the process's, chosen once at the start, as the C library's locale is.
namespace orvik::base {

// A text to be said in the language in use.
struct Said {
    std::string_view russian;
};
// A text that agrees with a count filled into its "{}": its Russian after 1 and after 5
// ("{} день", "{} дней"); the catalogues give every form a language has ("{} дня" too).
struct SaidCounted {
    std::string_view one, many;
};

constexpr Said said(std::string_view russian) {
    return {russian};
}
constexpr SaidCounted saidCounted(std::string_view one, std::string_view many) {
    return {one, many};
}

// A text kept as a plain string in a table of its own (the option table, the character set's
// runs), marked for the catalogues as said() marks one: text(said(it)) says it.
constexpr const char* toSay(const char* russian) {
    return russian;
}

// The source language, the one every text is in until useLanguage() says otherwise.
inline constexpr std::string_view kSourceLanguage = "ru";

// The text in the language in use, and in a given one of builtInLanguages().
std::string_view text(Said said);
std::string_view textIn(std::string_view language, Said said);
// The form for `count`, its "{}" not yet filled.
std::string_view text(SaidCounted said, std::uint64_t count);

// text(pattern) with each "{}" filled in turn (fixed_text.h's filled()).
std::string filled(Said pattern, std::initializer_list<std::string_view> pieces);
// The count in the language's digits, and the form that agrees with it: "21 день", "3 days".
std::string counted(SaidCounted said, std::uint64_t count);

// The languages of the built-in catalogues ("en", "ru"), the source among them.
std::span<const std::string_view> builtInLanguages();

// The language for a user who reads `preferred`, most wanted first, as "en_US.UTF-8", "en_US",
// "en-US" or "de" (platform::userLanguages()): the first of them with a catalogue, by its
// language and country or its language alone; English where none has one, and the source where
// the list is empty, as when no language is set at all.
std::string_view chooseLanguage(std::span<const std::string> preferred);

// Every text from now on is in `language`, one of builtInLanguages(); before the program calls
// it, the source. Call it before any other thread starts.
void useLanguage(std::string_view language);
std::string_view languageInUse();

}  // namespace orvik::base
