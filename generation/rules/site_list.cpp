// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/rules/site_list.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace orvik::generation {
namespace {

using Json = nlohmann::json;
using Kind = SiteListError::Kind;

// Where the reader has got to. nlohmann's SAX events carry no position, but its lexer takes
// the text one byte at a time, never back: the line of the last byte taken that is not white
// space is the line of the token just read, the site's or the member's name at key().
struct Lines {
    int current = 1;
    int lastToken = 1;
};

class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, Lines* lines) : at_(at), lines_(lines) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        if (*at_ == '\n')
            ++lines_->current;
        else if (*at_ != ' ' && *at_ != '\t' && *at_ != '\r')
            lines_->lastToken = lines_->current;
        ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator was = *this;
        ++*this;
        return was;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    Lines* lines_;
};

// The line of the byte at `offset`, or of the last that is not white space when the text ends
// before it: an unexpected end is shown where the text stops.
int lineAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        offset = last == std::string_view::npos ? 0 : last;
    }
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        line += text[i] == '\n';
    return line;
}

// Builds the entries from the parser's events, and stops at the first that is not of the
// format. Depth 0: before the list; 1: in it, at a site; 2: in a site's entry.
class ListReader {
  public:
    explicit ListReader(const Lines& lines) : lines_(lines) {}

    bool null() { return wrongValue(); }
    bool boolean(bool value) {
        if (depth_ == 2 && member_ == kExactMember) {
            entry_.exactOnly = value;
            return true;
        }
        return wrongValue();
    }
    bool number_integer(Json::number_integer_t) { return wrongValue(); }
    bool number_unsigned(Json::number_unsigned_t) { return wrongValue(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return wrongValue(); }
    bool binary(Json::binary_t&) { return wrongValue(); }
    bool string(Json::string_t& value) {
        if (depth_ == 2 && member_ == kRulesMember) {
            entry_.rules = std::move(value);
            return true;
        }
        return wrongValue();
    }
    bool start_array(std::size_t) { return wrongValue(); }
    bool end_array() { return false; }  // never reached: no array is let in
    bool start_object(std::size_t) {
        if (depth_ == 2)
            return wrongValue();
        ++depth_;
        return true;
    }
    bool key(Json::string_t& name) { return depth_ == 1 ? site(std::move(name)) : member(name); }
    bool end_object() {
        --depth_;
        return depth_ == 1 ? entryDone() : true;
    }
    // `byte` counts the bytes read, the one at fault last.
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception&) {
        brokenAt = byte > 0 ? byte - 1 : 0;
        return false;
    }

    std::optional<SiteListError> error;
    std::size_t brokenAt = 0;
    std::vector<SiteEntry> entries;

  private:
    bool fail(Kind kind, int line) {
        error = SiteListError{.kind = kind, .line = line, .site = entry_.name, .member = member_};
        return false;
    }

    // A value where the format has another, or none.
    bool wrongValue() {
        if (depth_ == 0)
            return fail(Kind::NotAnObject, lines_.lastToken);
        if (depth_ == 1)
            return fail(Kind::EntryNotObject, entry_.line);
        return fail(member_ == kRulesMember ? Kind::NotText : Kind::NotTrueOrFalse, memberLine_);
    }

    bool site(std::string name) {
        entry_ = SiteEntry{.name = std::move(name), .line = lines_.lastToken};
        hasRules_ = hasExact_ = false;
        member_.clear();
        auto named = siteName(entry_.name);
        if (const auto* fault = std::get_if<SiteNameFault>(&named)) {
            fail(Kind::NotASite, entry_.line);
            error->fault = *fault;
            return false;
        }
        entry_.site = std::get<SiteName>(std::move(named));
        const auto [first, added] = seen_.try_emplace(entry_.site.ascii, entries.size());
        if (!added) {
            const SiteEntry& earlier = entries[first->second];
            fail(Kind::SiteTwice, entry_.line);
            error->other = earlier.name;
            error->firstLine = earlier.line;
            return false;
        }
        return true;
    }

    bool member(const std::string& name) {
        member_ = name;
        memberLine_ = lines_.lastToken;
        bool* had = name == kRulesMember ? &hasRules_ : name == kExactMember ? &hasExact_ : nullptr;
        if (had == nullptr)
            return fail(Kind::UnknownMember, memberLine_);
        if (*had)
            return fail(Kind::MemberTwice, memberLine_);
        *had = true;
        return true;
    }

    bool entryDone() {
        member_.clear();
        if (!hasRules_)
            return fail(Kind::NoRules, entry_.line);
        auto read = parsePasswordRules(entry_.rules);
        if (auto* refused = std::get_if<RulesError>(&read)) {
            fail(Kind::BadRules, entry_.line);
            error->rules = std::move(*refused);
            return false;
        }
        entries.push_back(std::move(entry_));
        return true;
    }

    const Lines& lines_;
    int depth_ = 0;
    SiteEntry entry_;
    std::string member_;
    int memberLine_ = 0;
    bool hasRules_ = false, hasExact_ = false;
    std::unordered_map<std::string, std::size_t> seen_;  // a site's lookup form, its entry
};

}  // namespace

std::variant<std::vector<SiteEntry>, SiteListError> readSiteList(std::string_view json) {
    Lines lines;
    ListReader reader(lines);
    const CountingIterator begin(json.data(), &lines), end(json.data() + json.size(), &lines);
    if (Json::sax_parse(begin, end, &reader))
        return std::move(reader.entries);
    if (reader.error)
        return *std::move(reader.error);
    return SiteListError{.kind = Kind::NotJson, .line = lineAt(json, reader.brokenAt)};
}

const SiteEntry* findSite(const std::vector<SiteEntry>& entries, const SiteName& site) {
    const std::vector<std::string_view> names = siteAndParents(site.ascii);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (const SiteEntry& entry : entries) {
            if (entry.site.ascii == names[i] && (i == 0 || !entry.exactOnly))
                return &entry;
        }
    }
    return nullptr;
}

}  // namespace orvik::generation
