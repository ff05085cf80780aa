// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the private-profile layer.
//
// Input: three length bytes (section & 15, key & 15, value & 31), then that many bytes of
// section, key and value, then the file's bytes. Every violated invariant traps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/ini_document.h"

namespace {

using orvik::settings::IniDocument;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The rules below are written out again here, apart from the layer, so that the two can
// disagree.

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Names are C strings: they end at their first NUL.
std::string_view cut(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(cut(a));
    b = trimmed(cut(b));
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

bool contains(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

bool lineSafe(std::string_view text) {
    return !contains(text, '\r') && !contains(text, '\n') && !contains(text, '\0');
}

bool sectionSafe(std::string_view section) {
    return lineSafe(section) && !contains(section, ']');
}

bool keySafe(std::string_view key) {
    key = trimmed(key);
    return !key.empty() && lineSafe(key) && !contains(key, '=') && key.front() != '[' &&
           key.front() != ';';
}

// A value that reads back as itself: no blanks at the ends, no outer pair of quotes.
bool readsBackAsItself(std::string_view value) {
    if (value.empty()) {
        return true;
    }
    if (blank(value.front()) || blank(value.back())) {
        return false;
    }
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !quoted;
}

// Where the line of the first header of that name starts; npos when there is none. The nameless
// section is the start of the file.
std::size_t headerOffset(std::string_view bytes, std::string_view section) {
    if (trimmed(section).empty()) {
        return 0;
    }
    std::size_t begin = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (begin < bytes.size()) {
        std::size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        const std::string_view line = trimmed(bytes.substr(begin, end - begin));
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && sameName(line.substr(1, close - 1), section)) {
                return begin;
            }
        }
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        begin = end + 1;
    }
    return std::string_view::npos;
}

// Nothing before the edited section's header may change.
void checkPrefixKept(const std::string& before, const std::string& after,
                     std::string_view section) {
    const std::size_t header = headerOffset(after, section);
    check(header != std::string_view::npos);
    const std::size_t kept = std::min(header, before.size());
    check(after.compare(0, kept, before, 0, kept) == 0);
}

// A comment line with '=' is found by its name, ';' and all, yet stays when its section is
// emptied.
bool commentName(std::string_view key) {
    key = trimmed(cut(key));
    return !key.empty() && key.front() == ';';
}

struct Probe {
    std::string_view section, key;
};

bool ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string utf16le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t lengths[] = {data[0] & 15u, data[1] & 15u, data[2] & 31u};
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t length = std::min(lengths[i], rest.size());
        parts[i] = rest.substr(0, length);
        rest.remove_prefix(length);
    }
    const auto [section, key, value] = parts;
    const std::string file(rest);
    // The rules above are byte rules; a UTF-16 file is checked below against its narrow twin.
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) {
        return 0;
    }

    const IniDocument original(file);
    const Probe probes[] = {{section, key},     {section, "RADIUS"}, {section, "a"},
                            {"ORVIK", "ORVIK"}, {"ORVIK", "RADIUS"}, {"GENERAL", "UR"},
                            {"a", "b"},         {"a", key},          {"", key}};
    std::optional<std::string> seen[std::size(probes)];
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        seen[i] = original.value(probes[i].section, probes[i].key);
    }

    // One value.
    {
        IniDocument edited(file);
        const bool safe = sectionSafe(trimmed(section)) && keySafe(key) && lineSafe(value);
        const bool done = edited.setValue(section, key, value);
        check(done == safe);
        if (!done) {
            check(edited.bytes() == file);
        } else {
            if (readsBackAsItself(value)) {
                check(edited.value(section, key) == std::string(value));
            }
            for (std::size_t i = 0; i < std::size(probes); ++i) {
                if (!(sameName(probes[i].section, section) && sameName(probes[i].key, key))) {
                    check(edited.value(probes[i].section, probes[i].key) == seen[i]);
                }
            }
            checkPrefixKept(file, edited.bytes(), section);
            const std::string once = edited.bytes();
            check(edited.setValue(section, key, value));
            check(edited.bytes() == once);
        }
    }

    // Emptying the section, then the save's pattern: one value into the emptied section.
    {
        IniDocument edited(file);
        const bool done = edited.emptySection(section);
        check(done == sectionSafe(trimmed(section)));
        if (!done) {
            check(edited.bytes() == file);
        } else {
            for (std::size_t i = 0; i < std::size(probes); ++i) {
                const std::optional<std::string> now =
                    edited.value(probes[i].section, probes[i].key);
                const bool emptied =
                    sameName(probes[i].section, section) && !commentName(probes[i].key);
                check(emptied ? !now.has_value() : now == seen[i]);
            }
            checkPrefixKept(file, edited.bytes(), section);
            const std::string once = edited.bytes();
            check(edited.emptySection(section));
            check(edited.bytes() == once);

            if (edited.setValue(section, key, value) && readsBackAsItself(value)) {
                check(edited.value(section, key) == std::string(value));
                checkPrefixKept(file, edited.bytes(), section);
            }
        }
    }

    // The same file in UTF-16 reads and edits as its narrow self, in UTF-16.
    if (ascii(file) && ascii(section) && ascii(key) && ascii(value)) {
        const IniDocument wide(utf16le(file));
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            check(wide.value(probes[i].section, probes[i].key) == seen[i]);
        }
        IniDocument narrowEdit(file), wideEdit(utf16le(file));
        check(narrowEdit.setValue(section, key, value) == wideEdit.setValue(section, key, value));
        check(wideEdit.bytes() == utf16le(narrowEdit.bytes()));
        check(narrowEdit.emptySection(section) == wideEdit.emptySection(section));
        check(wideEdit.bytes() == utf16le(narrowEdit.bytes()));
    }
    return 0;
}
