// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/password_rules.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "base/said.h"
#include "base/shown.h"

namespace orvik::generation {
using base::kDigitSymbols;
using base::kLowerSymbols;
using base::kPrintableSymbols;
using base::kUpperSymbols;
using base::shown;
using base::SymbolSet;

namespace {

using base::filled;
using base::lowered;

// Blanks around names and values are any white space.
constexpr bool blank(char c) {
    return base::isSpace(c);
}
std::string_view trimmed(std::string_view text) {
    return base::trimmed(text, blank);
}

// Every message of the reader, each after the property it quotes; {} is what is filled in.
namespace says {
constexpr base::Said kNoPropertyName = base::said("нет имени свойства");
constexpr base::Said kUnknownProperty = base::said(
    "неизвестное свойство {} (известны minlength, maxlength, max-consecutive, required, allowed)");
constexpr base::Said kColonAfterName = base::said("после имени свойства нужно двоеточие");
constexpr base::Said kWholeNumber = base::said("нужно целое неотрицательное число");
constexpr base::Said kSemicolonAfterNumber = base::said("после числа нужна «;»");
constexpr base::Said kNoClass = base::said("не назван ни один класс");
constexpr base::Said kEmptyAfterComma = base::said("пустое место после запятой");
constexpr base::Said kCommaAfterClass = base::said("после класса нужна запятая или «;»");
constexpr base::Said kRequiredEmpty = base::said("в обязательном наборе нет ни одного символа");
constexpr base::Said kEmptyInList = base::said("пустое место в списке классов");
constexpr base::Said kUnknownClass = base::said(
    "неизвестный класс {} (известны upper, lower, digit, special, ascii-printable, unicode и "
    "символы в скобках, [...])");
constexpr base::Said kBracketOpen = base::said("скобка «[» не закрыта");
constexpr base::Said kDashInBracket =
    base::said("«-» в скобках допустим только первым (диапазонов в правилах нет)");
}  // namespace says

struct NamedClass {
    std::string_view name;
    SymbolSet symbols;  // empty for special, which the caller gives
};

// unicode is taken as printable ASCII: a password must be typed on any keyboard.
constexpr std::array<NamedClass, 6> kClasses{{
    {"upper", kUpperSymbols},
    {"lower", kLowerSymbols},
    {"digit", kDigitSymbols},
    {"special", {}},
    {"ascii-printable", kPrintableSymbols},
    {"unicode", kPrintableSymbols},
}};

enum class Property { MinLength, MaxLength, MaxConsecutive, Required, Allowed };

constexpr std::array<std::pair<std::string_view, Property>, 5> kProperties{{
    {"minlength", Property::MinLength},
    {"maxlength", Property::MaxLength},
    {"max-consecutive", Property::MaxConsecutive},
    {"required", Property::Required},
    {"allowed", Property::Allowed},
}};

class Parser {
  public:
    Parser(std::string_view text, const SymbolSet& special) : text_(text), special_(special) {}

    std::variant<PasswordRules, RulesError> parse() {
        bool named = false;  // a required or allowed property was seen
        SymbolSet allowed;
        for (;;) {
            skipBlanks();
            if (atEnd())
                break;
            if (peek() == ';') {  // an empty property, as after a trailing ";"
                ++pos_;
                continue;
            }
            start_ = pos_;
            const auto found = property();
            if (!found)
                return *error_;
            if (*found == Property::Required || *found == Property::Allowed) {
                named = true;
                allowed = allowed | classes_;
            }
            skipBlanks();
            if (!atEnd())
                ++pos_;  // the ";" that property() stopped at
        }
        rules_.allowed = named ? allowed : kPrintableSymbols;
        return std::move(rules_);
    }

  private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void skipBlanks() {
        while (!atEnd() && blank(peek()))
            ++pos_;
    }
    // Up to a blank or one of `stops`.
    std::string_view word(std::string_view stops) {
        const std::size_t from = pos_;
        while (!atEnd() && !blank(peek()) && stops.find(peek()) == std::string_view::npos)
            ++pos_;
        return text_.substr(from, pos_ - from);
    }
    bool atPropertyEnd() const { return atEnd() || peek() == ';'; }

    // The property being read, as written: up to the next ";" from where it went wrong.
    std::string rule() const {
        const std::size_t end = std::min(text_.find(';', pos_), text_.size());
        return quoted(trimmed(text_.substr(start_, end - start_)));
    }
    // The property as written once it has been read whole.
    std::string wholeRule() const {
        return std::string(trimmed(text_.substr(start_, pos_ - start_)));
    }

    std::nullopt_t fail(std::string_view what) {
        error_ = RulesError{.message = rule() + ": " + std::string(what)};
        return std::nullopt;
    }
    std::nullopt_t fail(base::Said what) { return fail(base::text(what)); }

    std::optional<Property> property() {
        const std::string name = lowered(word(":;"));
        const auto known = std::find_if(kProperties.begin(), kProperties.end(),
                                        [&](const auto& p) { return p.first == name; });
        if (known == kProperties.end()) {
            if (name.empty())
                return fail(says::kNoPropertyName);
            return fail(filled(says::kUnknownProperty, {quoted(name)}));
        }
        skipBlanks();
        if (atEnd() || peek() != ':')
            return fail(says::kColonAfterName);
        ++pos_;
        skipBlanks();
        const Property p = known->second;
        if (p == Property::Required || p == Property::Allowed) {
            if (!classList(p))
                return std::nullopt;
            return p;
        }
        const auto value = number();
        if (!value)
            return std::nullopt;
        const std::string written = wholeRule();
        if (p == Property::MinLength &&
            (rules_.minLengthRule.empty() || *value > rules_.minLength)) {
            rules_.minLength = *value;
            rules_.minLengthRule = written;
        } else if (p == Property::MaxLength && (!rules_.maxLength || *value < *rules_.maxLength)) {
            rules_.maxLength = *value;
            rules_.maxLengthRule = written;
        } else if (p == Property::MaxConsecutive &&
                   (!rules_.maxConsecutive || *value < *rules_.maxConsecutive)) {
            rules_.maxConsecutive = *value;
            rules_.maxConsecutiveRule = written;
        }
        return p;
    }

    std::optional<int> number() {
        const std::string_view digits = word(";");
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return fail(says::kWholeNumber);
            value = std::min(value * 10 + (c - '0'), kLargestRuleNumber);
        }
        if (digits.empty())
            return fail(says::kWholeNumber);
        skipBlanks();
        if (!atPropertyEnd())
            return fail(says::kSemicolonAfterNumber);
        return value;
    }

    bool classList(Property p) {
        classes_ = {};
        bool first = true;
        for (;; first = false) {
            skipBlanks();
            if (atPropertyEnd()) {
                fail(first ? says::kNoClass : says::kEmptyAfterComma);
                return false;
            }
            const std::size_t from = pos_;
            std::optional<SymbolSet> symbols = peek() == '[' ? bracket() : namedClass();
            if (!symbols)
                return false;
            classes_ = classes_ | *symbols;
            rules_.classes.push_back({*symbols, std::string(text_.substr(from, pos_ - from))});
            skipBlanks();
            if (atPropertyEnd())
                break;
            if (peek() != ',') {
                fail(says::kCommaAfterClass);
                return false;
            }
            ++pos_;
        }
        if (p == Property::Required) {
            if (classes_.empty()) {
                fail(says::kRequiredEmpty);
                return false;
            }
            rules_.required.push_back({classes_, wholeRule()});
        }
        return true;
    }

    std::optional<SymbolSet> namedClass() {
        const std::string name = lowered(word(",;"));
        if (name.empty())
            return fail(says::kEmptyInList);
        const auto known = std::find_if(kClasses.begin(), kClasses.end(),
                                        [&](const NamedClass& c) { return c.name == name; });
        if (known == kClasses.end())
            return fail(filled(says::kUnknownClass, {quoted(name)}));
        return known->name == "special" ? special_ : known->symbols;
    }

    // "[" symbols "]". The bracket closes at the first "]", unless a second follows it at once:
    // then the first is the last symbol. A "-" anywhere but first would read as a range.
    std::optional<SymbolSet> bracket() {
        SymbolSet symbols;
        const std::size_t first = ++pos_;
        for (;;) {
            if (atEnd())
                return fail(says::kBracketOpen);
            const char c = peek();
            if (c == ']') {
                const bool last = pos_ + 1 < text_.size() && text_[pos_ + 1] == ']';
                if (last)
                    symbols.insert(']');
                pos_ += last ? 2 : 1;
                return symbols;
            }
            if (c == '-' && pos_ != first)
                return fail(says::kDashInBracket);
            symbols.insert(c);
            ++pos_;
        }
    }

    std::string_view text_;
    const SymbolSet& special_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;  // where the property being read begins
    SymbolSet classes_;      // the classes of the list being read, together
    PasswordRules rules_;
    std::optional<RulesError> error_;
};

}  // namespace

std::string quoted(std::string_view text) {
    // TRANSLATORS: a rule or a symbol quoted in a message: «minlength: 30»
    return filled(base::said("«{}»"), {shown(text)});
}

std::variant<PasswordRules, RulesError> parsePasswordRules(std::string_view text,
                                                           const SymbolSet& special) {
    return Parser(text, special).parse();
}

}  // namespace orvik::generation
