// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_document.h"

// The program's access to the keys of its INI file, read once into a document and written back
// whole (settings_file.h): the four procedures the settings load and save are made of. Texts in
// the system's narrow encoding.
namespace orvik::settings::INI {

// The most characters a value is read back with: a buffer of 128, of which GetPrivateProfileString
// is given 127, one for the NUL.
inline constexpr std::size_t kValueLimit = 126;

// The key's value, cut to kValueLimit characters; nullopt when the section or key is missing,
// where GetPrivateProfileString would give its default, "".
std::optional<std::string> ReadIniValue(std::string_view section, std::string_view key,
                                        const IniDocument& file);
// ReadIniValue, as the load calls it.
std::optional<std::string> GetIniValue(std::string_view section, std::string_view key,
                                       const IniDocument& file);

// Writes one key; an empty value is written as one space " ", which reads back as "". Non-zero
// on success, 0 for a value that would make lines of its own (CR, LF or NUL).
std::int32_t WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                           IniDocument& file);

// Empties the section: its key lines go, its header, comments and blank lines stay. Non-zero
// on success.
std::int32_t ClearIniSection(std::string_view section, IniDocument& file);

}  // namespace orvik::settings::INI
