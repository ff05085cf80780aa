// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/said.h"

#include <algorithm>
#include <vector>

#include "base/ascii.h"
#include "base/catalogue.h"
#include "base/fixed_text.h"

namespace orvik::base {
namespace {

namespace says {
// TRANSLATORS: what sets the thousands of a count of five digits or more apart ("12 345 лет"):
// a no-break space in Russian.
constexpr Said kThousands = said("\u00A0");
}  // namespace says

struct Language {
    std::string_view name;
    Catalogue catalogue;
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all = [] {
        std::vector<Language> made;
        for (const BuiltInCatalogue& built : builtInCatalogues())
            made.push_back({built.language, Catalogue(built.translations, built.rule)});
        if (std::none_of(made.begin(), made.end(),
                         [](const Language& l) { return l.name == kSourceLanguage; }))
            made.push_back({kSourceLanguage, Catalogue()});
        return made;
    }();
    return all;
}

const Language* languageNamed(std::string_view name) {
    for (const Language& language : languages()) {
        if (language.name == name)
            return &language;
    }
    return nullptr;
}

const Language* gInUse = nullptr;  // the source's until useLanguage()

const Language& inUse() {
    return gInUse != nullptr ? *gInUse : *languageNamed(kSourceLanguage);
}

// "en_US.UTF-8@euro", "en-us": "en_US"; the codeset and modifier say nothing of the language.
std::string tagOf(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    std::string tag;
    bool country = false;
    for (const char c : name) {
        if (c == '-' || c == '_') {
            country = true;
            tag += '_';
        } else {
            tag += country ? toUpper(c) : toLower(c);
        }
    }
    return tag;
}

std::string digits(std::uint64_t count) {
    std::string text = std::to_string(count);
    if (text.size() < 5)
        return text;
    const std::string_view separator = base::text(says::kThousands);
    for (std::size_t at = text.size(); at > 3; at -= 3)
        text.insert(at - 3, separator);
    return text;
}

}  // namespace

std::string_view textIn(std::string_view language, Said said) {
    const Language* in = languageNamed(language);
    if (in == nullptr)
        return said.russian;
    return in->catalogue.find(said.russian).value_or(said.russian);
}

std::string_view text(Said said) {
    return inUse().catalogue.find(said.russian).value_or(said.russian);
}

std::string_view text(SaidCounted said, std::uint64_t count) {
    if (const auto form = inUse().catalogue.find(said.one, count))
        return *form;
    return count == 1 ? said.one : said.many;
}

std::string filled(Said pattern, std::initializer_list<std::string_view> pieces) {
    return filled(text(pattern), pieces);
}

std::string counted(SaidCounted said, std::uint64_t count) {
    return filled(text(said, count), {digits(count)});
}

std::span<const std::string_view> builtInLanguages() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> made;
        for (const Language& language : languages())
            made.push_back(language.name);
        return made;
    }();
    return names;
}

std::string_view chooseLanguage(std::span<const std::string> preferred) {
    for (const std::string& name : preferred) {
        const std::string tag = tagOf(name);
        for (const std::string_view candidate :
             {std::string_view(tag), std::string_view(tag).substr(0, tag.find('_'))}) {
            if (const Language* language = languageNamed(candidate))
                return language->name;
        }
    }
    return preferred.empty() ? kSourceLanguage : std::string_view("en");
}

void useLanguage(std::string_view language) {
    gInUse = languageNamed(language);
}

std::string_view languageInUse() {
    return inUse().name;
}

}  // namespace orvik::base
