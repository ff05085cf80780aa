// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <iterator>
#include <utility>

#include "base/fixed_text.h"
#include "base/said.h"
#include "platform/text.h"
#include "settings/ini.h"
#include "settings/ini_document.h"

namespace orvik::settings {
namespace {

// Every message of the settings file's load and save; {} is what is filled in.
namespace says {
constexpr base::Said kTooLarge =
    base::said("Слишком велик для настроек: размер в байтах — {}, допустимо не больше {}");
constexpr base::Said kValueNotWritten =
    base::said("Значение {} не записано: в нём есть перевод строки или символ NUL");
}  // namespace says

std::string tooLarge(std::uintmax_t size) {
    return base::filled(says::kTooLarge,
                        {std::to_string(size), std::to_string(kSettingsSizeLimit)});
}

}  // namespace

LoadResult loadProfile(const std::string& path, const Profile& base, MissingKey missing,
                       std::string_view separator) {
    platform::ReadResult read = platform::readFile(path, kSettingsSizeLimit);
    switch (read.status) {
        case platform::ReadResult::Status::Ok:
            break;
        case platform::ReadResult::Status::Missing:
            return {LoadResult::Status::Missing, {}, base};
        case platform::ReadResult::Status::Failed:
            return {LoadResult::Status::Unreadable, std::move(read.error), base};
        case platform::ReadResult::Status::TooLarge:
            return {LoadResult::Status::TooLarge, tooLarge(read.size), base};
    }
    // Windows: a file marked hidden or system is none of the program's.
    if (!platform::isPlainFile(path))
        return {LoadResult::Status::Missing, {}, base};

    const IniDocument document(std::move(read.bytes));
    LoadResult result{LoadResult::Status::Loaded, {}, base};
    for (const SettingRow& row : kSettings) {
        const std::optional<std::string> value = INI::GetIniValue(row.section, row.key, document);
        if (value || missing == MissingKey::ReadsEmpty)
            setFromText(result.profile, row, platform::utf8FromNarrow(value.value_or("")),
                        separator);
    }
    return result;
}

platform::WriteResult saveProfile(const std::string& path, const Profile& profile) {
    platform::ReadResult read = platform::readFile(path, kSettingsSizeLimit);
    if (read.status == platform::ReadResult::Status::Failed)
        return {false, std::move(read.error)};
    if (read.status == platform::ReadResult::Status::TooLarge)
        return {false, tooLarge(read.size)};
    IniDocument document(std::move(read.bytes));

    // Each section once, in the table's order: the keys of one section stand together in it.
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        if (i == 0 || kSettings[i].section != kSettings[i - 1].section)
            INI::ClearIniSection(kSettings[i].section, document);
    }
    for (const SettingRow& row : kSettings) {
        if (!INI::WriteIniValue(row.section, row.key,
                                platform::narrowFromUtf8(textOf(profile, row)), document)) {
            return {false, base::filled(says::kValueNotWritten, {row.key})};
        }
    }
    // All the calls made on the document, the file is replaced once; never by one that the
    // next load would refuse.
    const std::string bytes = document.bytes();
    if (bytes.size() > kSettingsSizeLimit)
        return {false, tooLarge(bytes.size())};
    return platform::replaceFile(path, bytes, platform::FileAccess::Keep);
}

}  // namespace orvik::settings
