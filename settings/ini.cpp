#include "settings/ini.h"

#include "settings/profile.h"

namespace orvik::settings::INI {

std::string ReadIniValue(std::string_view section, std::string_view key, const std::string& path) {
    char buffer[128];
    const std::size_t count = GetPrivateProfileString(section, key, "", buffer, 127, path);
    return std::string(buffer, count);
}

std::string GetIniValue(std::string_view section, std::string_view key, const std::string& path) {
    return ReadIniValue(section, key, path);
}

std::string ReadIniValue(std::string_view section, std::string_view key,
                         const ProfileDocument& file) {
    char buffer[128];
    const std::size_t count = GetPrivateProfileString(section, key, "", buffer, 127, file);
    return std::string(buffer, count);
}

std::string GetIniValue(std::string_view section, std::string_view key,
                        const ProfileDocument& file) {
    return ReadIniValue(section, key, file);
}

std::int32_t WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                           const std::string& path) {
    return WritePrivateProfileString(section, key, StoredIniValue(value), path);
}

std::int32_t ClearIniSection(std::string_view section, const std::string& path) {
    return WritePrivateProfileSection(section, {}, path);
}

std::string_view StoredIniValue(std::string_view value) {
    return value.empty() ? " " : value;
}

}  // namespace orvik::settings::INI
