#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/profile.h"

// The program's access to one key of its INI file, over the private-profile functions.
namespace orvik::settings::INI {

// The value of the key, or "" when the file, section or key is missing; at most 126 characters
// (a buffer of 128, size 127 passed to GetPrivateProfileString, the count returned is used).
// From the file at `path`, or from a file read once into a document.
std::string ReadIniValue(std::string_view section, std::string_view key, const std::string& path);
std::string GetIniValue(std::string_view section, std::string_view key, const std::string& path);
std::string ReadIniValue(std::string_view section, std::string_view key,
                         const ProfileDocument& file);
std::string GetIniValue(std::string_view section, std::string_view key,
                        const ProfileDocument& file);

// Writes one key; an empty value is written as one space " ". Non-zero on success.
std::int32_t WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                           const std::string& path);

// Empties the section (WritePrivateProfileSection with an empty list). Non-zero on success.
std::int32_t ClearIniSection(std::string_view section, const std::string& path);

// The text stored for a value: an empty one becomes " ", so the line reads "KEY= ". Reading
// drops the blank again.
std::string_view StoredIniValue(std::string_view value);

}  // namespace orvik::settings::INI
