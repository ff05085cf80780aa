// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/set_rules.h"

#include <algorithm>
#include <cstdint>

#include "base/said.h"

namespace orvik::generation {
using base::kDigitSymbols;
using base::kLookAlikes;
using base::kSpecialSymbols;
using base::kUpperSymbols;
using base::SymbolSet;

namespace {

using Kind = RulesError::Kind;

// The classes a caller names apart from the rules, which narrow them.
struct Typed {
    // A pointer to member, so narrow() can read the three optionals of TypedClasses in one loop.
    std::optional<bool> TypedClasses::*wanted;
    TypedClass named;
};
// When several classes contradict the rules, the first in this table is the one the error names.
constexpr Typed kTyped[] = {
    {&TypedClasses::upper, TypedClass::Upper},
    {&TypedClasses::digits, TypedClass::Digits},
    {&TypedClasses::specials, TypedClass::Specials},
};

// The rules as the typed classes narrow them, or why they cannot be.
std::optional<RulesError> narrow(SetRules& r, const TypedClasses& typed) {
    // `r` is changed in place as the classes are taken, so after an error it may be partly
    // narrowed and the caller drops it.
    for (const Typed& t : kTyped) {
        const std::optional<bool>& wanted = typed.*t.wanted;
        if (!wanted)
            continue;
        const SymbolSet symbols = symbolsOf(t.named);
        if (*wanted) {
            // Asking for a class only tests that one symbol of it is allowed: rules that allow
            // just 0 to 4 still satisfy a request for digits. It adds no requirement to `r`, so a
            // password drawn later need not hold one.
            if ((r.symbols & symbols).empty())
                return RulesError{.kind = Kind::NotAllowed, .typed = t.named};
            continue;
        }
        // A rule that asks for the class is named before the set as a whole.
        for (Requirement& required : r.required) {
            // The same symbols leave the required sets here and the whole set below, so a required
            // set that lay within `r.symbols` still does. The requirement keeps its rule text when
            // its symbols run out, which is what the error shows.
            required.symbols = required.symbols.without(symbols);
            if (required.symbols.empty())
                return RulesError{
                    .kind = Kind::LeftOutRequired, .typed = t.named, .rules = {required}};
        }
        r.symbols = r.symbols.without(symbols);
        if (r.symbols.empty())
            return RulesError{.kind = Kind::LeftOutAll, .typed = t.named};
    }
    return std::nullopt;
}

// Drops the requirements that the others already guarantee. A set may be dropped because of one
// that is itself dropped, but such a chain runs through ever smaller sets and ends at one that is
// kept, so nothing is lost.
std::vector<Requirement> essentialRequirements(const SetRules& rules) {
    std::vector<Requirement> kept;
    for (std::size_t i = 0; i < rules.required.size(); ++i) {
        const SymbolSet& set = rules.required[i].symbols;
        // Every symbol a password can hold is in this set, so any password of at least one symbol
        // meets it.
        if (set.includes(rules.symbols))
            continue;
        bool implied = false;
        for (std::size_t j = 0; j < rules.required.size() && !implied; ++j) {
            // With letters required and letters or digits required, holding a letter meets both,
            // so the second is implied and goes.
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
    // Bit i stands for sets[i], and `full` has them all: three sets give 7. The table below has
    // full + 1 entries, doubling with each set, so settle() refuses more than kMostRequiredSets
    // before it calls this: twelve sets make 4096 entries.
    const std::size_t full = (std::size_t{1} << sets.size()) - 1;
    std::vector<std::uint32_t> masks;
    for (const char c : symbols.symbols()) {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < sets.size(); ++i)
            mask |= sets[i].symbols.contains(c) ? std::uint32_t{1} << i : 0;
        // Symbols that lie in the same sets are interchangeable here, so one mask stands for them
        // all. A symbol in no set brings nothing nearer and is passed over.
        if (mask != 0 && std::find(masks.begin(), masks.end(), mask) == masks.end())
            masks.push_back(mask);
    }
    // Each symbol more can only add sets, so one pass in increasing order of masks suffices.
    constexpr int kNever = 1 << 20;
    // fewest[m] is the least number of symbols that together hold exactly the sets in m; kNever
    // marks a combination not reached.
    std::vector<int> fewest(full + 1, kNever);
    fewest[0] = 0;
    for (std::size_t held = 0; held <= full; ++held) {
        if (fewest[held] == kNever)
            continue;
        // For the sets {a, b} and {b, c} the masks are 1, 3 and 2: b alone reaches 3, so the
        // answer is 1. For {a} and {c} they are 1 and 2, and 3 is reached only in two steps.
        for (const std::uint32_t mask : masks) {
            int& next = fewest[held | mask];
            next = std::min(next, fewest[held] + 1);
        }
    }
    return fewest[full];
}

// Each number travels with the text of the rule that set it, so that a bound or an error can quote
// it. The defaults mean that no rule was given.
struct Bounds {
    int minLength = 0;
    std::string minLengthRule;
    std::optional<int> maxLength;
    std::string maxLengthRule;
    std::optional<int> maxConsecutive;
    std::string maxConsecutiveRule;
};

// A bound set by one property, as written.
LengthBound boundOf(LengthBound::Why why, int length, const std::string& rule) {
    return {why, length, {Requirement{.rule = rule}}};
}

// The adjustments, the checks every source of rules shares, and the lengths that work.
std::variant<SetRules, RulesError> settle(SetRules r, const SetAdjustments& adjustments,
                                          const Bounds& bounds) {
    // This comes before everything else, and setRules() skips narrow() for an empty set, so that
    // rules allowing nothing are reported as such and not as a clash with a typed class.
    if (r.symbols.empty())
        return RulesError{.kind = Kind::NoSymbol};
    if (adjustments.noLookAlikes) {
        const SymbolSet lookAlikes(kLookAlikes);
        // The whole set is tried before the required sets, so when nothing at all would remain the
        // error says that and does not blame one requirement.
        if (r.symbols.without(lookAlikes).empty())
            return RulesError{.kind = Kind::LookAlikesLeftNone};
        r.symbols = r.symbols.without(lookAlikes);
        for (Requirement& required : r.required) {
            required.symbols = required.symbols.without(lookAlikes);
            if (required.symbols.empty())
                return RulesError{.kind = Kind::LookAlikesEmptied, .rules = {required}};
        }
    }
    // An unset optional does not equal 0, so this catches only a rule that says 0. It must go
    // before the value_or(0) below, where 0 comes to mean no limit.
    if (bounds.maxConsecutive == 0)
        return RulesError{.kind = Kind::NoRunAtAll,
                          .rules = {Requirement{.rule = bounds.maxConsecutiveRule}}};
    const int n = r.symbols.size();
    r.maxConsecutive = bounds.maxConsecutive.value_or(0);

    // Worked out after the look-alikes are gone, since their removal can make two sets alike or
    // one hold another.
    const std::vector<Requirement> essential = essentialRequirements(r);
    if (essential.size() > static_cast<std::size_t>(kMostRequiredSets))
        return RulesError{.kind = Kind::TooManySets,
                          .count = static_cast<int>(essential.size()),
                          .most = kMostRequiredSets};

    // The lower bound starts at 1 and is only raised, by a strictly greater value, so on a tie the
    // earlier reason stands. With three disjoint required sets, a minimum of 8 stays 8 and names
    // its rule, while a minimum of 2 becomes 3 and names the sets.
    r.minLength = 1;
    r.lower = {LengthBound::Why::Limit, 1};
    if (bounds.minLength > r.minLength) {
        r.minLength = bounds.minLength;
        r.lower = boundOf(LengthBound::Why::Rule, r.minLength, bounds.minLengthRule);
    }
    if (!essential.empty()) {
        const int fewest = fewestSymbolsFor(essential, r.symbols);
        if (fewest > r.minLength) {
            r.minLength = fewest;
            r.lower = {LengthBound::Why::RequiredSets, fewest, essential};
        }
    }
    // The upper bound starts at the program's own limit and is only lowered; a rule that allows
    // more leaves the limit as the reason.
    r.maxLength = base::kLongestLength;
    r.upper = {LengthBound::Why::Limit, r.maxLength};
    if (bounds.maxLength && *bounds.maxLength < r.maxLength) {
        r.maxLength = *bounds.maxLength;
        r.upper = boundOf(LengthBound::Why::Rule, r.maxLength, bounds.maxLengthRule);
    }
    // One symbol makes one password of each length, and a run as long as the password.
    if (n == 1 && r.maxConsecutive > 0 && r.maxConsecutive < r.maxLength) {
        // A limit of 3 on runs of the single symbol "a" allows "aaa" at most. With two symbols or
        // more they can alternate, so the run limit never bounds the length.
        r.maxLength = r.maxConsecutive;
        r.upper = boundOf(LengthBound::Why::OneSymbol, r.maxLength, bounds.maxConsecutiveRule);
    }
    // Both bounds go into the error, since neither is wrong alone: a minimum of 10 against a
    // maximum of 8, for example.
    if (r.minLength > r.maxLength)
        return RulesError{.kind = Kind::NoPassword, .lower = r.lower, .upper = r.upper};
    return r;
}

}  // namespace

SymbolSet symbolsOf(TypedClass typed) {
    switch (typed) {
        case TypedClass::Upper:
            return kUpperSymbols;
        case TypedClass::Digits:
            return kDigitSymbols;
        case TypedClass::Specials:
            return kSpecialSymbols;
    }
    return {};
}

std::variant<SetRules, RulesError> setRules(const PasswordRules& rules,
                                            const SetAdjustments& adjustments,
                                            const TypedClasses& typed) {
    SetRules r;
    r.symbols = rules.allowed;
    r.required = rules.required;
    // Added before narrow() runs, so leaving out a class that is also required this way is refused
    // with that class's rule named.
    if (adjustments.requireEach) {
        for (const Requirement& named : rules.classes)
            r.required.push_back({named.symbols, named.rule, true});
    }
    if (!r.symbols.empty()) {
        if (auto refused = narrow(r, typed))
            return *std::move(refused);
    }
    return settle(std::move(r), adjustments,
                  {rules.minLength, rules.minLengthRule, rules.maxLength, rules.maxLengthRule,
                   rules.maxConsecutive, rules.maxConsecutiveRule});
}

std::variant<SetRules, RulesError> setRules(const CharsetOptions& options,
                                            const SymbolSet& specials,
                                            const SetAdjustments& adjustments) {
    SetRules r;
    for (const CharsetRun& run : kCharsetRuns) {
        if (!run.chosen(options))
            continue;
        // The special run is told by its member pointer, and the caller's specials replace the
        // symbols listed for it.
        const SymbolSet symbols =
            run.option == &CharsetOptions::special ? specials : SymbolSet(run.symbols);
        r.symbols = r.symbols | symbols;
        if (adjustments.requireEach)
            r.required.push_back({symbols, std::string(base::text(base::said(run.name))), true});
    }
    // No bounds are passed, so the lengths come from the required sets and the program's limit
    // alone.
    return settle(std::move(r), adjustments, {});
}

std::variant<SymbolSet, RulesError> specialsFromText(std::string_view text) {
    SymbolSet set;
    for (const char c : text) {
        // Tested first because a single byte of a longer UTF-8 character could not be quoted in
        // `text` as the next error does. The cast matters where char is signed and such bytes are
        // negative.
        if (static_cast<unsigned char>(c) >= 0x80)
            return RulesError{.kind = Kind::SpecialsNotAscii};
        if (!kSpecialSymbols.contains(c))
            return RulesError{.kind = Kind::NotASpecial, .text = std::string(1, c)};
        set.insert(c);
    }
    // Only an empty text gets here with an empty set; a repeated symbol is simply inserted again.
    if (set.empty())
        return RulesError{.kind = Kind::NoSpecial};
    return set;
}

// Both ends of the range are allowed lengths.
std::optional<RulesError> lengthError(const SetRules& rules, int length) {
    if (length < rules.minLength)
        return RulesError{.kind = Kind::Shorter, .count = length, .lower = rules.lower};
    if (length > rules.maxLength)
        return RulesError{.kind = Kind::Longer, .count = length, .upper = rules.upper};
    return std::nullopt;
}

int defaultLength(const SetRules& rules) {
    // std::clamp needs minLength <= maxLength, which settle() ensures. A maximum of 12 gives 12, a
    // minimum of 24 gives 24.
    return std::clamp(20, rules.minLength, rules.maxLength);
}

// The same reduction settle() uses for the shortest length, so the sets given here agree with
// minLength.
std::vector<SymbolSet> essentialSets(const SetRules& rules) {
    std::vector<SymbolSet> sets;
    for (const Requirement& r : essentialRequirements(rules))
        sets.push_back(r.symbols);
    return sets;
}

}  // namespace orvik::generation
