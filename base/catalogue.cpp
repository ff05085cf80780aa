// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/catalogue.h"

#include <cstring>

namespace orvik::base {
namespace {

// The magic number that begins a .mo file, as read in the byte order that wrote it.
constexpr std::uint32_t kMagic = 0x950412de;

std::uint32_t word(std::span<const unsigned char> bytes, std::size_t at) {
    std::uint32_t value = 0;
    if (at + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A text of the tables: its length and its offset, each a word.
std::string_view tableText(std::span<const unsigned char> mo, std::uint32_t table,
                           std::uint32_t i) {
    const std::size_t at = std::size_t{table} + 8 * std::size_t{i};
    const std::uint32_t length = word(mo, at), offset = word(mo, at + 4);
    if (std::size_t{offset} + length > mo.size())
        return {};
    return {reinterpret_cast<const char*>(mo.data()) + offset, length};
}

// The `index`th of a text's NUL-separated forms.
std::optional<std::string_view> form(std::string_view forms, std::uint64_t index) {
    for (; index > 0; --index) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        forms.remove_prefix(end + 1);
    }
    return forms.substr(0, forms.find('\0'));
}

// gettext's plural rules: C's operators on unsigned longs, of n and decimal numbers, by C's
// precedence, ?: binding rightwards. Each part is read and worked out at once.
class PluralRule {
  public:
    PluralRule(std::string_view rule, std::uint64_t n) : rule_(rule), n_(n) {}

    std::optional<std::uint64_t> value() {
        const std::uint64_t result = conditional();
        skipBlanks();
        if (failed_ || at_ != rule_.size())
            return std::nullopt;
        return result;
    }

  private:
    void skipBlanks() {
        while (at_ < rule_.size() &&
               (rule_[at_] == ' ' || rule_[at_] == '\t' || rule_[at_] == '\n'))
            ++at_;
    }
    // Takes `token` where it comes next.
    bool take(std::string_view token) {
        skipBlanks();
        if (rule_.substr(at_, token.size()) != token)
            return false;
        at_ += token.size();
        return true;
    }
    // The next character is one of `first` and not followed by `second` (so that "<" is not
    // read from "<=", nor "!" from "!=").
    bool takeAlone(char first, char notSecond) {
        skipBlanks();
        if (at_ >= rule_.size() || rule_[at_] != first)
            return false;
        if (at_ + 1 < rule_.size() && rule_[at_ + 1] == notSecond)
            return false;
        ++at_;
        return true;
    }

    std::uint64_t conditional() {
        const std::uint64_t condition = logicalOr();
        if (!take("?"))
            return condition;
        const std::uint64_t yes = conditional();
        if (!take(":"))
            failed_ = true;
        const std::uint64_t no = conditional();
        return condition != 0 ? yes : no;
    }
    std::uint64_t logicalOr() {
        std::uint64_t value = logicalAnd();
        while (take("||")) {
            const std::uint64_t right = logicalAnd();
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }
    std::uint64_t logicalAnd() {
        std::uint64_t value = equality();
        while (take("&&")) {
            const std::uint64_t right = equality();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }
    std::uint64_t equality() {
        std::uint64_t value = relation();
        for (;;) {
            if (take("=="))
                value = value == relation() ? 1 : 0;
            else if (take("!="))
                value = value != relation() ? 1 : 0;
            else
                return value;
        }
    }
    std::uint64_t relation() {
        std::uint64_t value = sum();
        for (;;) {
            if (take("<="))
                value = value <= sum() ? 1 : 0;
            else if (take(">="))
                value = value >= sum() ? 1 : 0;
            else if (takeAlone('<', '='))
                value = value < sum() ? 1 : 0;
            else if (takeAlone('>', '='))
                value = value > sum() ? 1 : 0;
            else
                return value;
        }
    }
    std::uint64_t sum() {
        std::uint64_t value = product();
        for (;;) {
            if (take("+"))
                value += product();
            else if (take("-"))
                value -= product();
            else
                return value;
        }
    }
    std::uint64_t product() {
        std::uint64_t value = unary();
        for (;;) {
            const bool times = take("*");
            const bool divided = !times && take("/");
            if (!times && !divided && !take("%"))
                return value;
            const std::uint64_t right = unary();
            if (times) {
                value *= right;
            } else if (right == 0) {
                failed_ = true;
                return 0;
            } else {
                value = divided ? value / right : value % right;
            }
        }
    }
    std::uint64_t unary() {
        if (takeAlone('!', '='))
            return unary() == 0 ? 1 : 0;
        return primary();
    }
    std::uint64_t primary() {
        if (take("(")) {
            const std::uint64_t value = conditional();
            if (!take(")"))
                failed_ = true;
            return value;
        }
        if (take("n"))
            return n_;
        skipBlanks();
        const std::size_t start = at_;
        std::uint64_t value = 0;
        while (at_ < rule_.size() && rule_[at_] >= '0' && rule_[at_] <= '9')
            value = value * 10 + static_cast<std::uint64_t>(rule_[at_++] - '0');
        if (at_ == start)
            failed_ = true;
        return value;
    }

    std::string_view rule_;
    std::uint64_t n_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The plural rule of a catalogue's header: what follows "plural=" on its Plural-Forms line, up
// to the ";" that ends it.
std::optional<std::string_view> headerRule(std::string_view header) {
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = header.substr(line);
    rest = rest.substr(0, rest.find('\n'));
    const std::size_t plural = rest.find("plural=");
    if (plural == std::string_view::npos)
        return std::nullopt;
    rest.remove_prefix(plural + 7);
    return rest.substr(0, rest.find(';'));
}

}  // namespace

std::optional<std::uint64_t> pluralForm(std::string_view rule, std::uint64_t n) {
    return PluralRule(rule, n).value();
}

Catalogue::Catalogue(std::span<const unsigned char> mo) : mo_(mo) {
    if (word(mo, 0) != kMagic || mo.size() < 28)
        return;
    count_ = word(mo, 8);
    originals_ = word(mo, 12);
    translations_ = word(mo, 16);
    if (std::size_t{originals_} + 8 * std::size_t{count_} > mo.size() ||
        std::size_t{translations_} + 8 * std::size_t{count_} > mo.size()) {
        count_ = 0;
        return;
    }
    if (const auto header = entry({}); header && original(*header).empty()) {
        if (const auto rule = headerRule(translation(*header)))
            plural_ = *rule;
    }
}

std::string_view Catalogue::original(std::uint32_t i) const {
    return tableText(mo_, originals_, i);
}

std::string_view Catalogue::translation(std::uint32_t i) const {
    return tableText(mo_, translations_, i);
}

// msgfmt sorts the entries by their source as C strings, so by what comes before a NUL.
std::optional<std::uint32_t> Catalogue::entry(std::string_view key) const {
    std::uint32_t low = 0, high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view source = original(middle);
        const int order = source.substr(0, source.find('\0')).compare(key);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

// msgfmt leaves out what is not translated, so an empty translation is one cut off.
std::optional<std::string_view> Catalogue::find(std::string_view source) const {
    const auto i = entry(source);
    if (!i || original(*i).size() != source.size() || translation(*i).empty())
        return std::nullopt;
    return translation(*i);
}

std::optional<std::string_view> Catalogue::find(std::string_view one, std::uint64_t count) const {
    const auto i = entry(one);
    if (!i || original(*i).size() == one.size())
        return std::nullopt;
    const auto index = pluralForm(plural_, count);
    if (!index)
        return std::nullopt;
    const auto found = form(translation(*i), *index);
    if (!found || found->empty())
        return std::nullopt;
    return found;
}

}  // namespace orvik::base
