// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/files.h"

// The seven options the program keeps in its INI file, loaded and saved as a whole.
namespace orvik::settings {

enum class Setting { Orvik, UR, Dig, SSim, PwdLen, Radius, Group };

// Far above any real settings file; a larger one is not read, and not replaced either.
inline constexpr std::uintmax_t kSettingsSizeLimit = 1 << 20;

struct LoadResult {
    enum class Status { Missing, Loaded, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string error;  // why, when Unreadable (the system's reason) or TooLarge (its size)
    // The file is there but not used: the user must hear of it, and a save must not replace it.
    bool refused() const { return status == Status::Unreadable || status == Status::TooLarge; }
};

// Reads the file once and looks up the seven keys in it in this order, calling
// apply(setting, value) for each: ORVIK/ORVIK, GENERAL/UR, GENERAL/DIG, GENERAL/SSIM,
// GENERAL/PWDLEN, ORVIK/RADIUS, ORVIK/GROUP. A value is read as INI::GetIniValue reads it (at
// most 126 characters); nullopt when the file lacks the key. Missing when there is no file (or,
// on Windows, only a hidden or system one), Unreadable when there is one that cannot be read:
// a directory, a pipe, no permission; TooLarge above kSettingsSizeLimit. Then apply is not
// called.
LoadResult loadSettings(
    const std::string& path,
    const std::function<void(Setting, const std::optional<std::string>&)>& apply);

// Texts in the narrow encoding.
struct SettingsValues {
    std::string radius, group, orvik, pwdLen, ur, dig, ssim;
};

// Empties the sections ORVIK and GENERAL, then writes ORVIK/RADIUS, ORVIK/GROUP, ORVIK/ORVIK,
// GENERAL/PWDLEN, GENERAL/UR, GENERAL/DIG, GENERAL/SSIM (an empty value as " "). All of it is
// one replacement of the file, so on failure the old file is untouched and the result says why;
// a file that exists but cannot be read, or is too large to be, is never replaced, nor is a
// file replaced by one above kSettingsSizeLimit.
platform::WriteResult saveSettings(const std::string& path, const SettingsValues& values);

}  // namespace orvik::settings
