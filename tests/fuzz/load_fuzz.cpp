// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the whole load of the settings file. The input is the file itself, raw
// bytes in any encoding (narrow, UTF-8 or UTF-16 of either order behind their marks): loadProfile
// reads it from a file, the INI procedures from a document, and the save's edits are made on it;
// the text conversions get the same bytes. Every violated invariant traps.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/text.h"
#include "settings/ini.h"
#include "settings/ini_document.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace {

using orvik::settings::Check;
using orvik::settings::IniDocument;
using orvik::settings::kSettings;
using orvik::settings::MissingKey;
using orvik::settings::NumberText;
using orvik::settings::Profile;
using orvik::settings::SettingRow;
namespace INI = orvik::settings::INI;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The rules below are written out again here, apart from the code under test, so that the two
// can disagree.

constexpr std::size_t kReadLimit = 126;  // characters: a buffer of 128, 127 passed as its size

// The value's first kReadLimit characters: a UTF-8 lead byte takes as many continuation bytes
// as it announces and finds, any other byte stands alone.
std::string firstCharacters(const std::string& value) {
    std::size_t end = 0;
    for (std::size_t count = 0; count < kReadLimit && end < value.size(); ++count) {
        const auto lead = static_cast<unsigned char>(value[end]);
        std::size_t announced = 0;
        if ((lead & 0xE0) == 0xC0)
            announced = 1;
        else if ((lead & 0xF0) == 0xE0)
            announced = 2;
        else if ((lead & 0xF8) == 0xF0)
            announced = 3;
        ++end;
        while (announced-- > 0 && end < value.size() &&
               (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
            ++end;
    }
    return value.substr(0, end);
}

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        char32_t c = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            c = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= more) {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

// The units with every surrogate that is not half of a pair replaced by U+FFFD.
std::u16string pairedOnly(std::u16string_view units) {
    std::u16string out(units);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool high = out[i] >= 0xD800 && out[i] <= 0xDBFF;
        const bool low = out[i] >= 0xDC00 && out[i] <= 0xDFFF;
        if (high && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            out[i] = u'\uFFFD';
        }
    }
    return out;
}

std::u16string littleEndianUnits(std::string_view bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return units;
}

// A value written reads back as itself unless blanks at its ends or an outer pair of quotes
// are taken off on the way back.
bool readsBackAsItself(std::string_view value) {
    if (value.empty()) {
        return true;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(value.front()) || blank(value.back())) {
        return false;
    }
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
             value.back() == value.front());
}

std::string_view markOf(std::string_view bytes) {
    for (const std::string_view mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
        if (bytes.starts_with(mark)) {
            return mark;
        }
    }
    return {};
}

bool wide(std::string_view bytes) {
    return markOf(bytes).size() == 2;
}

void checkConversions(std::string_view bytes) {
    // Narrow to UTF-16 and back: valid UTF-8 comes back as it was, anything else as valid UTF-8
    // that no longer changes.
    const std::u16string units = orvik::platform::utf16FromNarrow(bytes);
    check(units.size() <= bytes.size());
    const std::string back = orvik::platform::narrowFromUtf16(units);
    check(validUtf8(back));
    check(validUtf8(bytes) == (back == bytes));
    check(orvik::platform::narrowFromUtf16(orvik::platform::utf16FromNarrow(back)) == back);

    // UTF-16 to narrow and back: only lone surrogates change.
    const std::u16string raw = littleEndianUnits(bytes);
    const std::string narrow = orvik::platform::narrowFromUtf16(raw);
    check(validUtf8(narrow));
    check(orvik::platform::utf16FromNarrow(narrow) == pairedOnly(raw));
}

// The file as a file, for loadProfile: a memory file named through /proc.
const std::string& fileHolding(std::string_view bytes) {
    static const int fd = ::memfd_create("orvik.ini", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    check(fd >= 0);
    check(::ftruncate(fd, 0) == 0);
    check(::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > orvik::settings::kSettingsSizeLimit) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkConversions(bytes);

    // Reading loses and changes nothing of the file.
    const IniDocument document(bytes);
    check(document.bytes() == bytes);

    // What each key holds: the whole value as the document reads it, cut by ReadIniValue.
    std::optional<std::string> held[std::size(kSettings)];
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const SettingRow& row = kSettings[i];
        held[i] = document.value(row.section, row.key);
        if (held[i]) {
            const std::string_view value = *held[i];
            check(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
            // A narrow file's value stands in it as it is; a UTF-16 file's is converted whole.
            check(wide(bytes) ? validUtf8(value) : bytes.find(value) != std::string::npos);
            held[i] = firstCharacters(*held[i]);
        }
        const std::optional<std::string> read = INI::ReadIniValue(row.section, row.key, document);
        check(read == held[i]);
        check(INI::GetIniValue(row.section, row.key, document) == read);
    }

    // The load, over a base unlike the design-time values: every setting from its key, a number
    // field's text whole; a missing key reads as the empty text or leaves the base's value.
    Profile base;
    for (const SettingRow& row : kSettings) {
        setFromText(base, row, std::holds_alternative<Check Profile::*>(row.member) ? "2" : "x",
                    ".");
    }
    Profile loaded;
    for (const MissingKey missing : {MissingKey::KeepsValue, MissingKey::ReadsEmpty}) {
        const auto result = orvik::settings::loadProfile(fileHolding(bytes), base, missing, ".");
        check(result.status == orvik::settings::LoadResult::Status::Loaded);
        Profile expected = base;
        for (std::size_t i = 0; i < std::size(kSettings); ++i) {
            const SettingRow& row = kSettings[i];
            if (held[i] || missing == MissingKey::ReadsEmpty) {
                const std::string text = orvik::platform::utf8FromNarrow(held[i].value_or(""));
                setFromText(expected, row, text, ".");
                if (const auto* number = std::get_if<NumberText Profile::*>(&row.member)) {
                    check((result.profile.**number).text == text);
                }
            }
        }
        check(result.profile == expected);
        loaded = result.profile;
    }

    // The save's edits of that profile: both sections emptied, every key written. The file keeps
    // its mark and a UTF-16 file its odd byte, and each setting loads back as saved.
    IniDocument saved(bytes);
    check(INI::ClearIniSection("ORVIK", saved) == 1);
    check(INI::ClearIniSection("GENERAL", saved) == 1);
    for (const SettingRow& row : kSettings) {
        const std::string text = orvik::platform::narrowFromUtf8(textOf(loaded, row));
        check(INI::WriteIniValue(row.section, row.key, text, saved) == 1);
    }
    const std::string after = saved.bytes();
    check(markOf(after) == markOf(bytes));
    if (wide(bytes) && bytes.size() % 2 == 1) {
        check(after.size() % 2 == 1 && after.back() == bytes.back());
    }
    const auto reloaded =
        orvik::settings::loadProfile(fileHolding(after), base, MissingKey::ReadsEmpty, ".");
    for (const SettingRow& row : kSettings) {
        const std::string text = textOf(loaded, row);
        if (readsBackAsItself(text) && (!wide(bytes) || validUtf8(text))) {
            check(textOf(reloaded.profile, row) == text);
        }
    }
    return 0;
}
