// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/set_rules.h"

#include <algorithm>
#include <cstdint>

#include "base/fixed_text.h"

namespace orvik::generation {
using base::SymbolSet;
using base::kUpperSymbols;
using base::kDigitSymbols;
using base::kSpecialSymbols;
using base::kLookAlikes;

namespace {

using base::filled;

// Every message of the rules' checks; {} is what is filled in, rules come quoted.
namespace says {
constexpr std::string_view kAtLeastOne = "длина не меньше 1";
constexpr std::string_view kLongestMade = "orvik-gen делает пароли не длиннее {}";
constexpr std::string_view kNeedsAtLeast = "для {} нужна длина не меньше {}";
constexpr std::string_view kAllowsAtMost = "{} допускает длину не больше {}";
constexpr std::string_view kNoSymbol = "правила не допускают ни одного символа";
constexpr std::string_view kNoLookAlikesLeftNothing =
    "--no-look-alikes: в наборе пароля не осталось ни одного символа";
constexpr std::string_view kNoLookAlikesEmptied =
    "--no-look-alikes: в наборе {} не осталось ни одного символа";
constexpr std::string_view kNoRunAtAll =
    "{}: так не бывает ни в одном пароле, каждый символ — уже серия из одного";
constexpr std::string_view kTooManySets =
    "слишком много разных обязательных наборов: {} (можно не больше {})";
constexpr std::string_view kOneSymbolAtMost =
    "{} при единственном символе в наборе допускает длину не больше {}";
constexpr std::string_view kNoPassword = "правилам не отвечает ни один пароль: {}, а {}";
constexpr std::string_view kRequireEach = "--require-each: {}";
constexpr std::string_view kSpecialsNotAscii =
    "--specials: годятся только знаки ASCII, кроме букв и цифр, а также пробел";
constexpr std::string_view kNotASpecial =
    "--specials: {} — не спецсимвол; годятся знаки ASCII, кроме букв и цифр, а также пробел";
constexpr std::string_view kNoSpecial = "--specials: нужен хотя бы один символ";
constexpr std::string_view kShorter = "длина {} меньше допустимой: {}";
constexpr std::string_view kLonger = "длина {} больше допустимой: {}";
constexpr std::string_view kLeftOutAll = "{}: без {} правила не допускают ни одного символа";
constexpr std::string_view kLeftOutRequired =
    "{} не сочетается с {}: без {} в этом наборе не остаётся ни одного символа";
constexpr std::string_view kNotAllowed = "{}: правила не допускают {}";
}  // namespace says

// The classes the command line names by options of their own, which narrow a site's rules.
struct TypedClass {
    std::optional<bool> Overrides::*typed;
    SymbolSet symbols;
    std::string_view given, leftOut;  // the options that ask for it and leave it out
    std::string_view without;         // the class after "без", as the messages say it
};
constexpr TypedClass kTypedClasses[] = {
    {&Overrides::upper, kUpperSymbols, "--upper", "--no-upper", "прописных букв"},
    {&Overrides::digits, kDigitSymbols, "--digits", "--no-digits", "цифр"},
    {&Overrides::specials, kSpecialSymbols, "-s", "--no-specials", "спецсимволов"},
};

// The rules as the typed classes narrow them, or why they cannot be.
std::optional<RulesError> narrow(SetRules& r, const Overrides& typed) {
    for (const TypedClass& named : kTypedClasses) {
        const std::optional<bool>& wanted = typed.*named.typed;
        if (!wanted)
            continue;
        if (*wanted) {
            if ((r.symbols & named.symbols).empty())
                return RulesError{filled(says::kNotAllowed, {named.given, named.without})};
            continue;
        }
        // A rule that asks for the class is named before the set as a whole.
        for (Requirement& required : r.required) {
            required.symbols = required.symbols.without(named.symbols);
            if (required.symbols.empty())
                return RulesError{filled(says::kLeftOutRequired,
                                         {named.leftOut, quoted(required.rule), named.without})};
        }
        r.symbols = r.symbols.without(named.symbols);
        if (r.symbols.empty())
            return RulesError{filled(says::kLeftOutAll, {named.leftOut, named.without})};
    }
    return std::nullopt;
}

// The essential required sets' rules, each quoted, for a message.
std::string quotedRules(const std::vector<Requirement>& requirements) {
    std::string out;
    for (const Requirement& r : requirements)
        out.append(out.empty() ? "" : ", ").append(quoted(r.rule));
    return out;
}

std::vector<Requirement> essentialRequirements(const SetRules& rules) {
    std::vector<Requirement> kept;
    for (std::size_t i = 0; i < rules.required.size(); ++i) {
        const SymbolSet& set = rules.required[i].symbols;
        if (set.includes(rules.symbols))
            continue;
        bool implied = false;
        for (std::size_t j = 0; j < rules.required.size() && !implied; ++j) {
            const SymbolSet& other = rules.required[j].symbols;
            // Of two alike sets the first stays.
            implied = j != i && set.includes(other) && (other != set || j < i);
        }
        if (!implied)
            kept.push_back(rules.required[i]);
    }
    return kept;
}

// The fewest symbols that hold one of each set; the sets are non-empty and few.
int fewestSymbolsFor(const std::vector<Requirement>& sets, const SymbolSet& symbols) {
    const std::size_t full = (std::size_t{1} << sets.size()) - 1;
    std::vector<std::uint32_t> masks;
    for (const char c : symbols.symbols()) {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < sets.size(); ++i)
            mask |= sets[i].symbols.contains(c) ? std::uint32_t{1} << i : 0;
        if (mask != 0 && std::find(masks.begin(), masks.end(), mask) == masks.end())
            masks.push_back(mask);
    }
    // Each symbol more can only add sets, so one pass in increasing order of masks suffices.
    constexpr int kNever = 1 << 20;
    std::vector<int> fewest(full + 1, kNever);
    fewest[0] = 0;
    for (std::size_t held = 0; held <= full; ++held) {
        if (fewest[held] == kNever)
            continue;
        for (const std::uint32_t mask : masks) {
            int& next = fewest[held | mask];
            next = std::min(next, fewest[held] + 1);
        }
    }
    return fewest[full];
}

std::string lowerBound(const SetRules& r) {
    return r.minLengthReason.empty() ? std::string(says::kAtLeastOne) : r.minLengthReason;
}

std::string upperBound(const SetRules& r) {
    return r.maxLengthReason.empty()
               ? filled(says::kLongestMade, {std::to_string(settings::kLongestLength)})
               : r.maxLengthReason;
}

// `rules` quoted already.
std::string atLeast(const std::string& rules, int length) {
    return filled(says::kNeedsAtLeast, {rules, std::to_string(length)});
}

std::string atMost(const std::string& rule, int length) {
    return filled(says::kAllowsAtMost, {quoted(rule), std::to_string(length)});
}

struct Bounds {
    int minLength = 0;
    std::string minLengthRule;
    std::optional<int> maxLength;
    std::string maxLengthRule;
    std::optional<int> maxConsecutive;
    std::string maxConsecutiveRule;
};

// The adjustments, the checks every source of rules shares, and the lengths that work.
std::variant<SetRules, RulesError> settle(SetRules r, const SetRequest& adjustments,
                                          const Bounds& bounds) {
    if (r.symbols.empty())
        return RulesError{std::string(says::kNoSymbol)};
    if (adjustments.noLookAlikes) {
        const SymbolSet lookAlikes(kLookAlikes);
        if (r.symbols.without(lookAlikes).empty())
            return RulesError{std::string(says::kNoLookAlikesLeftNothing)};
        r.symbols = r.symbols.without(lookAlikes);
        for (Requirement& required : r.required) {
            required.symbols = required.symbols.without(lookAlikes);
            if (required.symbols.empty())
                return RulesError{filled(says::kNoLookAlikesEmptied, {quoted(required.rule)})};
        }
    }
    if (bounds.maxConsecutive == 0)
        return RulesError{filled(says::kNoRunAtAll, {quoted(bounds.maxConsecutiveRule)})};
    const int n = r.symbols.size();
    r.maxConsecutive = bounds.maxConsecutive.value_or(0);

    const std::vector<Requirement> essential = essentialRequirements(r);
    if (essential.size() > static_cast<std::size_t>(kMostRequiredSets))
        return RulesError{filled(says::kTooManySets, {std::to_string(essential.size()),
                                                      std::to_string(kMostRequiredSets)})};

    r.minLength = 1;
    if (bounds.minLength > r.minLength) {
        r.minLength = bounds.minLength;
        r.minLengthReason = atLeast(quoted(bounds.minLengthRule), r.minLength);
    }
    if (!essential.empty()) {
        const int fewest = fewestSymbolsFor(essential, r.symbols);
        if (fewest > r.minLength) {
            r.minLength = fewest;
            r.minLengthReason = atLeast(quotedRules(essential), fewest);
        }
    }
    r.maxLength = settings::kLongestLength;
    if (bounds.maxLength && *bounds.maxLength < r.maxLength) {
        r.maxLength = *bounds.maxLength;
        r.maxLengthReason = atMost(bounds.maxLengthRule, r.maxLength);
    }
    // One symbol makes one password of each length, and a run as long as the password.
    if (n == 1 && r.maxConsecutive > 0 && r.maxConsecutive < r.maxLength) {
        r.maxLength = r.maxConsecutive;
        r.maxLengthReason = filled(says::kOneSymbolAtMost, {quoted(bounds.maxConsecutiveRule),
                                                            std::to_string(r.maxLength)});
    }
    if (r.minLength > r.maxLength)
        return RulesError{filled(says::kNoPassword, {lowerBound(r), upperBound(r)})};
    return r;
}

}  // namespace

std::variant<SetRules, RulesError> setRules(const PasswordRules& rules, const SetRequest& request,
                                            const Overrides& typed) {
    SetRules r;
    r.symbols = rules.allowed;
    r.required = rules.required;
    if (request.requireEach) {
        for (const Requirement& named : rules.classes)
            r.required.push_back({named.symbols, filled(says::kRequireEach, {named.rule})});
    }
    if (!r.symbols.empty()) {
        if (auto refused = narrow(r, typed))
            return *std::move(refused);
    }
    return settle(std::move(r), request,
                  {rules.minLength, rules.minLengthRule, rules.maxLength, rules.maxLengthRule,
                   rules.maxConsecutive, rules.maxConsecutiveRule});
}

std::variant<SetRules, RulesError> setRules(const CharsetOptions& options,
                                            const SymbolSet& specials, const SetRequest& request) {
    SetRules r;
    for (const CharsetRun& run : kCharsetRuns) {
        if (!run.chosen(options))
            continue;
        const SymbolSet symbols =
            run.option == &CharsetOptions::special ? specials : SymbolSet(run.symbols);
        r.symbols = r.symbols | symbols;
        if (request.requireEach)
            r.required.push_back({symbols, filled(says::kRequireEach, {run.name})});
    }
    return settle(std::move(r), request, {});
}

std::variant<SymbolSet, RulesError> specialsFromText(std::string_view text) {
    SymbolSet set;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return RulesError{std::string(says::kSpecialsNotAscii)};
        if (!kSpecialSymbols.contains(c))
            return RulesError{filled(says::kNotASpecial, {quoted(std::string_view(&c, 1))})};
        set.insert(c);
    }
    if (set.empty())
        return RulesError{std::string(says::kNoSpecial)};
    return set;
}

std::optional<RulesError> lengthError(const SetRules& rules, int length) {
    if (length < rules.minLength)
        return RulesError{filled(says::kShorter, {std::to_string(length), lowerBound(rules)})};
    if (length > rules.maxLength)
        return RulesError{filled(says::kLonger, {std::to_string(length), upperBound(rules)})};
    return std::nullopt;
}

int defaultLength(const SetRules& rules) {
    return std::clamp(20, rules.minLength, rules.maxLength);
}

std::vector<SymbolSet> essentialSets(const SetRules& rules) {
    std::vector<SymbolSet> sets;
    for (const Requirement& r : essentialRequirements(rules))
        sets.push_back(r.symbols);
    return sets;
}

}  // namespace orvik::generation
