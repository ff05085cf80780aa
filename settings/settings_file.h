// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "settings/profile.h"

// The settings file: the profile loaded from it and saved to it as a whole, key by key as the
// table of settings.h lists them.
namespace orvik::settings {

// Far above any real settings file; a larger one is not read, and not replaced either.
inline constexpr std::uintmax_t kSettingsSizeLimit = 1 << 20;

// What a key the file lacks does to its setting: reads as the empty text, as INI::GetIniValue
// gives it (the window's load), or leaves the setting as it was (orvik-gen, for which a file of
// one key is enough). A check box keeps its value either way, since no box shows an empty text.
enum class MissingKey { ReadsEmpty, KeepsValue };

struct LoadResult {
    enum class Status { Missing, Loaded, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string error;  // why, when Unreadable (the system's reason) or TooLarge (its size)
    Profile profile;    // the base, with the file's values over it when Loaded
    // The file is there but not used: the user must hear of it, and a save must not replace it.
    bool refused() const { return status == Status::Unreadable || status == Status::TooLarge; }
};

// Reads the file once and looks each key up once in it, every value as INI::GetIniValue reads it
// (at most 126 characters), set over `base` by setFromText. Missing when there is no file (or,
// on Windows, only a hidden or system one), Unreadable when there is one that cannot be read:
// a directory, a pipe, no permission; TooLarge above kSettingsSizeLimit. Then the profile is
// `base`.
LoadResult loadProfile(const std::string& path, const Profile& base, MissingKey missing,
                       std::string_view decimalSeparator);

// Empties the sections ORVIK and GENERAL, then writes every key in the table's order (an empty
// value as " "), texts in the system's narrow encoding. All of it is one replacement of the
// file, so on failure the old file is untouched and the result says why; a file that exists but
// cannot be read, or is too large to be, is never replaced, nor is a file replaced by one above
// kSettingsSizeLimit.
platform::WriteResult saveProfile(const std::string& path, const Profile& profile);

}  // namespace orvik::settings
