#pragma once

#include <functional>
#include <string>

#include "platform/files.h"

// The seven options the program keeps in its INI file, loaded and saved as a whole.
namespace orvik::settings {

enum class Setting { Orvik, UR, Dig, SSim, PwdLen, Radius, Group };

// Reads the file only when platform::isPlainFile(path); then reads the seven keys through
// INI::GetIniValue in this order, calling apply(setting, value) for each before the next key is
// read: ORVIK/ORVIK, GENERAL/UR, GENERAL/DIG, GENERAL/SSIM, GENERAL/PWDLEN, ORVIK/RADIUS,
// ORVIK/GROUP. Returns false, and calls nothing, when there is no such plain file.
bool loadSettings(const std::string& path,
                  const std::function<void(Setting, const std::string&)>& apply);

// Texts in the narrow encoding.
struct SettingsValues {
    std::string radius, group, orvik, pwdLen, ur, dig, ssim;
};

// Empties the sections ORVIK and GENERAL, then writes ORVIK/RADIUS, ORVIK/GROUP, ORVIK/ORVIK,
// GENERAL/PWDLEN, GENERAL/UR, GENERAL/DIG, GENERAL/SSIM (an empty value as " "). All of it is
// one replacement of the file, so on failure the old file is untouched and the result says why.
platform::WriteResult saveSettings(const std::string& path, const SettingsValues& values);

}  // namespace orvik::settings
