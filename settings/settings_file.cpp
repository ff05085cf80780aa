// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <string_view>
#include <utility>

#include "settings/ini.h"
#include "settings/profile.h"

namespace orvik::settings {
namespace {

constexpr std::string_view kOrvik = "ORVIK";
constexpr std::string_view kGeneral = "GENERAL";

std::string tooLarge(std::uintmax_t size) {
    return "Файл слишком велик для файла настроек: размер в байтах — " + std::to_string(size) +
           ", допустимо не больше " + std::to_string(kSettingsSizeLimit);
}

}  // namespace

LoadResult loadSettings(
    const std::string& path,
    const std::function<void(Setting, const std::optional<std::string>&)>& apply) {
    platform::ReadResult read = platform::readFile(path, kSettingsSizeLimit);
    switch (read.status) {
        case platform::ReadResult::Status::Ok:
            break;
        case platform::ReadResult::Status::Missing:
            return {LoadResult::Status::Missing, {}};
        case platform::ReadResult::Status::Failed:
            return {LoadResult::Status::Unreadable, std::move(read.error)};
        case platform::ReadResult::Status::TooLarge:
            return {LoadResult::Status::TooLarge, tooLarge(read.size)};
    }
    // Windows: a file marked hidden or system is none of the program's.
    if (!platform::isPlainFile(path)) {
        return {LoadResult::Status::Missing, {}};
    }
    const ProfileDocument document(std::move(read.bytes));
    struct Entry {
        Setting setting;
        std::string_view section;
        std::string_view key;
    };
    static constexpr Entry kOrder[] = {
        {Setting::Orvik, kOrvik, "ORVIK"},     {Setting::UR, kGeneral, "UR"},
        {Setting::Dig, kGeneral, "DIG"},       {Setting::SSim, kGeneral, "SSIM"},
        {Setting::PwdLen, kGeneral, "PWDLEN"}, {Setting::Radius, kOrvik, "RADIUS"},
        {Setting::Group, kOrvik, "GROUP"},
    };
    for (const Entry& entry : kOrder) {
        // Only an empty text can stand for a missing key, so only then is the file asked again.
        std::optional<std::string> value = INI::GetIniValue(entry.section, entry.key, document);
        if (value->empty() && !document.value(entry.section, entry.key)) {
            value.reset();
        }
        apply(entry.setting, value);
    }
    return {LoadResult::Status::Loaded, {}};
}

platform::WriteResult saveSettings(const std::string& path, const SettingsValues& values) {
    platform::ReadResult read = platform::readFile(path, kSettingsSizeLimit);
    if (read.status == platform::ReadResult::Status::Failed) {
        return {false, std::move(read.error)};
    }
    if (read.status == platform::ReadResult::Status::TooLarge) {
        return {false, tooLarge(read.size)};
    }
    ProfileDocument document(std::move(read.bytes));

    struct Write {
        std::string_view section, key;
        const std::string& value;
    };
    const Write writes[] = {
        {kOrvik, "RADIUS", values.radius}, {kOrvik, "GROUP", values.group},
        {kOrvik, "ORVIK", values.orvik},   {kGeneral, "PWDLEN", values.pwdLen},
        {kGeneral, "UR", values.ur},       {kGeneral, "DIG", values.dig},
        {kGeneral, "SSIM", values.ssim},
    };
    INI::ClearIniSection(kOrvik, document);
    INI::ClearIniSection(kGeneral, document);
    for (const Write& write : writes) {
        if (!INI::WriteIniValue(write.section, write.key, write.value, document)) {
            return {false,
                    "the value of " + std::string(write.key) + " holds a line break or a NUL"};
        }
    }
    // All nine calls made on the document, the file is replaced once; never by one that the
    // next load would refuse.
    const std::string bytes = document.bytes();
    if (bytes.size() > kSettingsSizeLimit) {
        return {false, tooLarge(bytes.size())};
    }
    return platform::replaceFile(path, bytes, platform::FileAccess::Keep);
}

}  // namespace orvik::settings
