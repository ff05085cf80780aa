// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_document.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "platform/text.h"

namespace orvik::settings {
namespace {

// The layer works alike on the bytes of a narrow file and on the code units of a UTF-16 one:
// every character that shapes the file is ASCII, one unit in both.
template <typename Char>
using View = std::basic_string_view<Char>;
template <typename Char>
using Text = std::basic_string<Char>;

template <typename Char>
constexpr Char kLineBreak[] = {'\r', '\n'};

template <typename Char>
constexpr View<Char> lineBreak() {
    return View<Char>(kLineBreak<Char>, 2);
}

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

template <typename Char>
bool sameName(View<Char> a, View<Char> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
               return base::toLower(x) == base::toLower(y);
           });
}

bool hasAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// string_view's find_first_of stops at a NUL in a const char*, so NUL is tested apart.
bool breaksLine(std::string_view text) {
    return hasAny(text, "\r\n") || text.find('\0') != std::string_view::npos;
}

bool safeSection(std::string_view section) {
    return !breaksLine(section) && !hasAny(section, "]");
}

// A key starting with '[' or ';' would be read back as a header or a comment.
bool safeKey(std::string_view key) {
    return !key.empty() && !breaksLine(key) && !hasAny(key, "=") && key.front() != '[' &&
           key.front() != ';';
}

bool safeValue(std::string_view value) {
    return !breaksLine(value);
}

template <typename Char>
struct Line {
    // Every line that is neither blank nor a header names a key, as the platform reads it: a
    // line without '=' is a key without a value, which reads as the default. A comment is a line
    // whose first non-blank character is ';'; the platform still finds one as a key named with
    // its ';', so it is read as one, though never written or emptied.
    enum class Kind { Other, Header, Key, Comment };
    std::size_t begin = 0;  // the first unit of the text
    std::size_t end = 0;    // the end of the text, where its line break starts
    std::size_t next = 0;   // past the line break
    Kind kind = Kind::Other;
    View<Char> name;        // the section's or key's name, without blanks around it
    bool hasValue = false;  // a key line with an '='
    View<Char> rest;        // a key line's text after the '='
};

// Names and values are C strings to the platform: each ends at its first NUL.
template <typename Char>
View<Char> cString(View<Char> text) {
    return text.substr(0, text.find(Char('\0')));
}

template <typename Char>
Line<Char> classify(View<Char> text, std::size_t begin, std::size_t end, std::size_t next) {
    using Kind = typename Line<Char>::Kind;
    Line<Char> line{begin, end, next, Kind::Other, {}, false, {}};
    const View<Char> whole = text.substr(begin, end - begin);
    const View<Char> body = base::trimmed(whole);
    if (body.empty()) {
        return line;
    }
    if (body.front() == '[') {
        // The last ']' of the line closes the name; a line with none is read as a key line.
        const std::size_t close = body.rfind(Char(']'));
        if (close != View<Char>::npos) {
            line.kind = Kind::Header;
            line.name = base::trimmed(cString(body.substr(1, close - 1)));
            return line;
        }
    }
    line.kind = body.front() == ';' ? Kind::Comment : Kind::Key;
    const std::size_t equals = whole.find(Char('='));
    line.hasValue = equals != View<Char>::npos;
    line.name = base::trimmed(cString(whole.substr(0, equals)));
    if (line.hasValue) {
        line.rest = whole.substr(equals + 1);
    }
    return line;
}

// Walks the text a line at a time; no line is kept, so that memory does not grow with the file.
template <typename Char>
class Lines {
  public:
    explicit Lines(View<Char> text) : text_(text) {}

    // The next line, or nullopt past the last.
    std::optional<Line<Char>> next() {
        if (begin_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t end =
            std::min(text_.find_first_of(lineBreak<Char>(), begin_), text_.size());
        std::size_t after = end;
        if (after < text_.size()) {
            after += (text_[after] == '\r' && after + 1 < text_.size() && text_[after + 1] == '\n')
                         ? 2
                         : 1;
        }
        const Line<Char> line = classify(text_, begin_, end, after);
        begin_ = after;
        return line;
    }

  private:
    View<Char> text_;
    std::size_t begin_ = 0;
};

// The first section of a name, found in one pass: whether it exists, its header (none for the
// nameless section, which the lines before the first header form), where its lines end, its
// last key line, and the key line of the name asked for. A repeated section is not searched.
template <typename Char>
struct Found {
    bool section = false;
    std::optional<Line<Char>> header, lastKey, key;
    std::size_t end = 0;
};

template <typename Char>
Found<Char> find(View<Char> text, View<Char> section, std::optional<View<Char>> key) {
    using Kind = typename Line<Char>::Kind;
    Found<Char> found;
    bool inside = section.empty();
    found.section = inside;
    Lines<Char> lines(text);
    while (const std::optional<Line<Char>> line = lines.next()) {
        if (line->kind == Kind::Header) {
            if (inside) {
                found.end = line->begin;
                return found;
            }
            if (sameName(line->name, section)) {
                inside = found.section = true;
                found.header = line;
            }
            continue;
        }
        if (!inside) {
            continue;
        }
        if (line->kind == Kind::Key) {
            found.lastKey = line;
        }
        if (key && !found.key && (line->kind == Kind::Key || line->kind == Kind::Comment) &&
            sameName(line->name, *key)) {
            found.key = line;
        }
    }
    found.end = text.size();
    return found;
}

// Blanks go from both ends of the whole value before its NUL cuts it, as on the platform.
template <typename Char>
Text<Char> readValue(View<Char> rest) {
    View<Char> value = cString(base::trimmed(rest));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return Text<Char>(value);
}

// What goes before text appended at the end, so that it starts on a line of its own.
template <typename Char>
View<Char> breakBeforeAppend(View<Char> text) {
    if (text.empty() || text.back() == '\r' || text.back() == '\n') {
        return {};
    }
    return lineBreak<Char>();
}

template <typename Char>
Text<Char> keyLine(View<Char> key, View<Char> value) {
    Text<Char> line(key);
    line += Char('=');
    line += value;
    return line;
}

// The three edits, on trimmed and checked names and values.

template <typename Char>
std::optional<Text<Char>> valueIn(View<Char> text, View<Char> section, View<Char> key) {
    const Found<Char> found = find(text, section, std::optional<View<Char>>(key));
    if (!found.key || !found.key->hasValue) {
        return std::nullopt;
    }
    return readValue(found.key->rest);
}

template <typename Char>
void appendHeader(Text<Char>& text, View<Char> section) {
    Text<Char> appended(breakBeforeAppend(View<Char>(text)));
    appended += Char('[');
    appended += section;
    appended += Char(']');
    appended += lineBreak<Char>();
    text += appended;
}

template <typename Char>
void setValueIn(Text<Char>& text, View<Char> section, View<Char> key, View<Char> value) {
    const Found<Char> found = find(View<Char>(text), section, std::optional<View<Char>>(key));
    if (!found.section) {
        appendHeader(text, section);
        text += keyLine(key, value);
        text += lineBreak<Char>();
        return;
    }
    if (found.key) {
        text.replace(found.key->begin, found.key->end - found.key->begin,
                     keyLine(found.key->name, value));
        return;
    }
    // After the last key line, so that blank lines and comments ahead of the next section stay
    // in front of it; in a section without keys, after its header or at the very start.
    const std::optional<Line<Char>>& anchor = found.lastKey ? found.lastKey : found.header;
    Text<Char> inserted;
    std::size_t at = 0;
    if (anchor) {
        inserted = anchor->next == anchor->end ? lineBreak<Char>() : View<Char>{};
        at = anchor->next;
    }
    inserted += keyLine(key, value);
    inserted += lineBreak<Char>();
    text.insert(at, inserted);
}

// The text again without the section's key lines; its header, comments and blank lines stay.
template <typename Char>
void emptySectionIn(Text<Char>& text, View<Char> section) {
    const Found<Char> found = find(View<Char>(text), section, std::optional<View<Char>>());
    if (!found.section) {
        appendHeader(text, section);
        return;
    }
    const View<Char> all(text);
    const std::size_t start = found.header ? found.header->next : 0;
    Text<Char> kept(all.substr(0, start));
    const View<Char> body = all.substr(start, found.end - start);
    Lines<Char> lines(body);
    while (const std::optional<Line<Char>> line = lines.next()) {
        if (line->kind != Line<Char>::Kind::Key) {
            kept += body.substr(line->begin, line->next - line->begin);
        }
    }
    kept += all.substr(found.end);
    text = std::move(kept);
}

std::u16string unitsFrom(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return units;
}

std::string bytesFrom(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

IniDocument::IniDocument(std::string bytes) {
    const std::string_view view(bytes);
    if (view.starts_with(kUtf16LittleMark) || view.starts_with(kUtf16BigMark)) {
        encoding_ = view.starts_with(kUtf16BigMark) ? Encoding::Utf16Big : Encoding::Utf16Little;
        const std::string_view body = view.substr(kUtf16BigMark.size());
        units_ = unitsFrom(body, encoding_ == Encoding::Utf16Big);
        // A cut-off last unit is kept as it was, so that no byte of the file goes.
        oddByte_ = body.substr(body.size() & ~std::size_t{1});
        return;
    }
    if (view.starts_with(platform::kUtf8ByteOrderMark)) {
        encoding_ = Encoding::Utf8Marked;
        bytes.erase(0, platform::kUtf8ByteOrderMark.size());
    }
    bytes_ = std::move(bytes);
}

bool IniDocument::wide() const {
    return encoding_ == Encoding::Utf16Little || encoding_ == Encoding::Utf16Big;
}

std::string IniDocument::bytes() const {
    switch (encoding_) {
        case Encoding::Narrow:
            return bytes_;
        case Encoding::Utf8Marked:
            return std::string(platform::kUtf8ByteOrderMark) + bytes_;
        case Encoding::Utf16Little:
            return std::string(kUtf16LittleMark) + bytesFrom(units_, false) + oddByte_;
        case Encoding::Utf16Big:
            return std::string(kUtf16BigMark) + bytesFrom(units_, true) + oddByte_;
    }
    return bytes_;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    section = base::trimmed(cString(section));
    key = base::trimmed(cString(key));
    if (!wide()) {
        return valueIn<char>(bytes_, section, key);
    }
    const std::optional<std::u16string> found = valueIn<char16_t>(
        units_, platform::utf16FromNarrow(section), platform::utf16FromNarrow(key));
    if (!found) {
        return std::nullopt;
    }
    return platform::narrowFromUtf16(*found);
}

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    section = base::trimmed(section);
    key = base::trimmed(key);
    if (!safeSection(section) || !safeKey(key) || !safeValue(value)) {
        return false;
    }
    if (wide()) {
        setValueIn<char16_t>(units_, platform::utf16FromNarrow(section),
                             platform::utf16FromNarrow(key), platform::utf16FromNarrow(value));
    } else {
        setValueIn<char>(bytes_, section, key, value);
    }
    return true;
}

bool IniDocument::emptySection(std::string_view section) {
    section = base::trimmed(section);
    if (!safeSection(section)) {
        return false;
    }
    if (wide()) {
        emptySectionIn<char16_t>(units_, platform::utf16FromNarrow(section));
    } else {
        emptySectionIn<char>(bytes_, section);
    }
    return true;
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const IniDocument& file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::optional<std::string> value = file.value(section, key);
    // The platform drops the spaces at the end of the default, though never its first character.
    std::string_view fallback = cString(defaultValue);
    while (fallback.size() > 1 && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    const std::string_view text = value ? std::string_view(*value) : fallback;
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

}  // namespace orvik::settings
