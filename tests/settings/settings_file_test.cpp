// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/ini.h"
#include "tests/support/hostile_files.h"
#include "tests/support/permissions.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16.h"

namespace orvik::settings {
namespace {

using namespace orvik::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;

const SettingsValues kDefaults{"1", "3", "1", "6", "0", "1", "1"};
const std::string kDefaultFile =
    "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n"
    "[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n";

using Loaded = std::vector<std::pair<Setting, std::optional<std::string>>>;

class SettingsFile : public ::testing::Test {
  protected:
    Loaded load() {
        Loaded seen;
        result = loadSettings(
            path, [&](Setting s, const std::optional<std::string>& v) { seen.emplace_back(s, v); });
        return seen;
    }
    std::optional<std::string> loadedValue(Setting setting) {
        for (const auto& [s, v] : load()) {
            if (s == setting) {
                return v;
            }
        }
        ADD_FAILURE() << "not loaded";
        return {};
    }

    TempDir dir;
    std::string path = dir.file("orvik.ini");
    LoadResult result;
};

TEST_F(SettingsFile, SavesTheDefaultsAsNineLinesAndAgainTheSame) {
    ASSERT_TRUE(saveSettings(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path), kDefaultFile);
    ASSERT_TRUE(saveSettings(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path), kDefaultFile);
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST_F(SettingsFile, SaveDropsUnknownKeysAndKeepsOtherSectionsInPlace) {
    writeBytes(path,
               "; orvik\r\n[GENERAL]\r\nPWDLEN=12\r\nEXTRA=1\r\nUR=1\r\n\r\n"
               "[MINE]\nkeep = this\n; and this\n\n"
               "[ORVIK]\r\nRADIUS=4\r\n");
    if constexpr (kHasPermissionBits) {
        setMode(path, 0604);
    }
    ASSERT_TRUE(saveSettings(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path),
              "; orvik\r\n[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n\r\n"
              "[MINE]\nkeep = this\n; and this\n\n"
              "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(path), 0604u);
    }
}

// What a Windows editor writes when asked for "Unicode": read as such, and saved in it again.
// A key's line without '=' is the key, as the platform reads it: the value on a later line is
// not searched, and a save puts its own value on that first line, so that the next load reads
// what was saved.
TEST_F(SettingsFile, AKeyWithoutAValueIsTheKeyForTheLoadAndTheSave) {
    writeBytes(path, "[GENERAL]\r\nPWDLEN\r\nPWDLEN=12\r\nUR=1\r\n");
    EXPECT_EQ(loadedValue(Setting::PwdLen), std::nullopt);
    EXPECT_EQ(loadedValue(Setting::UR), "1");
    SettingsValues values = kDefaults;
    values.pwdLen = "9";
    ASSERT_TRUE(saveSettings(path, values).ok);
    EXPECT_EQ(loadedValue(Setting::PwdLen), "9");
    EXPECT_EQ(readBytes(path), "[GENERAL]\r\nPWDLEN=9\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n"
                               "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n");
}

TEST_F(SettingsFile, AUtf16FileIsReadAndSavedInItsOwnEncoding) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        writeBytes(
            path,
            utf16File(
                u"; \u041c\u043e\u0438 \u043d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438\r\n"
                u"[GENERAL]\r\nPWDLEN=12\r\n[ORVIK]\r\nORVIK=0\r\n",
                bigEndian));
        EXPECT_EQ(loadedValue(Setting::PwdLen), "12");
        EXPECT_EQ(loadedValue(Setting::Orvik), "0");
        ASSERT_TRUE(saveSettings(path, kDefaults).ok);
        EXPECT_EQ(
            readBytes(path),
            utf16File(
                u"; \u041c\u043e\u0438 \u043d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438\r\n"
                u"[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n"
                u"[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n",
                bigEndian));
    }
}

TEST_F(SettingsFile, AnEmptyValueIsWrittenAsOneSpaceAndReadBackEmpty) {
    SettingsValues values = kDefaults;
    values.ur = "";
    ASSERT_TRUE(saveSettings(path, values).ok);
    EXPECT_THAT(*readBytes(path), HasSubstr("\r\nUR= \r\n"));
    EXPECT_EQ(loadedValue(Setting::UR), std::string());

    ProfileDocument other;
    EXPECT_NE(INI::WriteIniValue("S", "K", "", other), 0);
    EXPECT_EQ(other.bytes(), "[S]\r\nK= \r\n");
    EXPECT_EQ(INI::GetIniValue("S", "K", other), "");
}

TEST_F(SettingsFile, LoadCutsLongValuesTo126Characters) {
    SettingsValues values = kDefaults;
    for (int i = 0; i < 200; ++i) {
        values.radius += static_cast<char>('a' + i % 26);
    }
    values.group = "7";
    ASSERT_TRUE(saveSettings(path, values).ok);
    EXPECT_EQ(loadedValue(Setting::Radius), values.radius.substr(0, 126));
    EXPECT_EQ(loadedValue(Setting::Group), "7");
    EXPECT_EQ(INI::ReadIniValue("orvik", "radius", ProfileDocument(*readBytes(path))),
              values.radius.substr(0, 126));
}

TEST_F(SettingsFile, LoadAppliesTheKeysInItsOrder) {
    ASSERT_TRUE(saveSettings(path, {"radius", "group", "orvik", "pwdlen", "ur", "dig", "ssim"}).ok);
    EXPECT_THAT(load(),
                ElementsAre(Pair(Setting::Orvik, "orvik"), Pair(Setting::UR, "ur"),
                            Pair(Setting::Dig, "dig"), Pair(Setting::SSim, "ssim"),
                            Pair(Setting::PwdLen, "pwdlen"), Pair(Setting::Radius, "radius"),
                            Pair(Setting::Group, "group")));
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
}

// What the window does inside apply (it may save, say) cannot change what the load reads next.
TEST_F(SettingsFile, LoadReadsTheFileOnce) {
    ASSERT_TRUE(saveSettings(path, kDefaults).ok);
    Loaded seen;
    result = loadSettings(path, [&](Setting s, const std::optional<std::string>& v) {
        seen.emplace_back(s, v);
        if (s == Setting::Orvik) {
            std::filesystem::remove(fsPath(path));
        }
    });
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
    EXPECT_THAT(seen, ElementsAre(Pair(Setting::Orvik, "1"), Pair(Setting::UR, "0"),
                                  Pair(Setting::Dig, "1"), Pair(Setting::SSim, "1"),
                                  Pair(Setting::PwdLen, "6"), Pair(Setting::Radius, "1"),
                                  Pair(Setting::Group, "3")));
}

TEST_F(SettingsFile, LoadTellsAKeyTheFileLacksFromAnEmptyOne) {
    writeBytes(path, "[GENERAL]\r\nPWDLEN=13\r\nUR=\r\n; ORVIK=1\r\n");
    EXPECT_THAT(load(),
                ElementsAre(Pair(Setting::Orvik, std::nullopt), Pair(Setting::UR, ""),
                            Pair(Setting::Dig, std::nullopt), Pair(Setting::SSim, std::nullopt),
                            Pair(Setting::PwdLen, "13"), Pair(Setting::Radius, std::nullopt),
                            Pair(Setting::Group, std::nullopt)));
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
}

// A missing file is no news; one that is there but cannot be read is, with the system's reason.
TEST_F(SettingsFile, LoadTellsAMissingFileFromOneItCannotRead) {
    EXPECT_THAT(load(), IsEmpty());
    EXPECT_EQ(result.status, LoadResult::Status::Missing);
    EXPECT_EQ(result.error, "");

    std::filesystem::create_directory(fsPath(path));
    EXPECT_THAT(load(), IsEmpty());
    EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
    EXPECT_THAT(result.error, Not(IsEmpty()));
    std::filesystem::remove(fsPath(path));

    {
        const UnreadableFile locked(path);
        EXPECT_THAT(load(), IsEmpty());
        EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
        EXPECT_THAT(result.error, Not(IsEmpty()));
    }
    std::filesystem::remove(fsPath(path));

    if constexpr (kHasFifos) {
        // Read without a writer, a pipe would block for ever.
        makeFifo(path);
        EXPECT_THAT(load(), IsEmpty());
        EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
        EXPECT_EQ(result.error, platform::kNotRegularFile);
        std::filesystem::remove(fsPath(path));
    }

    writeBytes(path, "; nothing here\r\n");
    const Loaded seen = load();
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
    ASSERT_EQ(seen.size(), 7u);
    for (const auto& [setting, value] : seen) {
        EXPECT_EQ(value, std::nullopt);
    }
}

TEST_F(SettingsFile, FailedSavesLeaveTheFileAsItWas) {
    const std::string old = "[ORVIK]\r\nRADIUS=9\r\n[GENERAL]\r\nUR=1\r\n";
    writeBytes(path, old);

    // The bad value comes after both sections were emptied in memory.
    SettingsValues broken = kDefaults;
    broken.ssim = "1\r\n[EVIL]";
    const platform::WriteResult refused = saveSettings(path, broken);
    EXPECT_FALSE(refused.ok);
    EXPECT_THAT(refused.error, Not(IsEmpty()));
    EXPECT_EQ(readBytes(path), old);

    const platform::WriteResult missing = saveSettings(dir.file("missing/orvik.ini"), kDefaults);
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, Not(IsEmpty()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    std::filesystem::create_directory(dir.file("taken"));
    const platform::WriteResult taken = saveSettings(dir.file("taken"), kDefaults);
    EXPECT_FALSE(taken.ok);
    EXPECT_THAT(taken.error, Not(IsEmpty()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));

    // A file the save cannot read is not overwritten with a fresh one.
    const UnreadableFile loop(dir.file("loop"));
    const platform::WriteResult unreadable = saveSettings(dir.file("loop"), kDefaults);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_THAT(unreadable.error, Not(IsEmpty()));
    EXPECT_TRUE(loop.intact());

    EXPECT_THAT(dir.entries(), ElementsAre("loop", "orvik.ini", "taken"));
}

// What may be in the settings file's place. A load and a save never block, never read without
// end, and leave everything as it was unless the save may replace it; the file at the limit is
// read to its last line, but not replaced by a longer one.
TEST(SettingsFileHostile, LoadAndSaveOfWhateverIsInThePlace) {
    const std::string head = "[ORVIK]\r\nRADIUS=5\r\n", tail = "[GENERAL]\r\nPWDLEN=9\r\n";
    const std::string overSize = std::to_string(kSettingsSizeLimit + 1);
    for (const HostileCase& row : hostileCases()) {
        SCOPED_TRACE(row.name);
        const TempDir folder;
        const std::string path = folder.file("orvik.ini");
        makeHostile(row.kind, path, kSettingsSizeLimit, head, tail);
        const std::string before = stateOf(path);
        const std::vector<std::string> entries = folder.entries();

        Loaded seen;
        const LoadResult loaded = loadSettings(
            path, [&](Setting s, const std::optional<std::string>& v) { seen.emplace_back(s, v); });
        EXPECT_EQ(stateOf(path), before);
        const platform::WriteResult saved = saveSettings(path, kDefaults);
        switch (row.kind) {
            case Hostile::Pipe:
            case Hostile::DeviceLink:
            case Hostile::Folder:
                EXPECT_EQ(loaded.status, LoadResult::Status::Unreadable);
                EXPECT_THAT(seen, IsEmpty());
                EXPECT_THAT(loaded.error, Not(IsEmpty()));
                EXPECT_FALSE(saved.ok);
                EXPECT_EQ(saved.error, loaded.error);
                EXPECT_EQ(stateOf(path), before);
                if (row.kind != Hostile::Folder) {
                    EXPECT_EQ(loaded.error, platform::kNotRegularFile);
                }
                break;
            case Hostile::DanglingLink:
                EXPECT_EQ(loaded.status, LoadResult::Status::Missing);
                ASSERT_TRUE(saved.ok) << saved.error;
                EXPECT_EQ(stateOf(path), "file of " + kDefaultFile);
                EXPECT_EQ(stateOf(path + ".nowhere"), "nothing");
                break;
            case Hostile::OverLimit:
                EXPECT_EQ(loaded.status, LoadResult::Status::TooLarge);
                EXPECT_THAT(seen, IsEmpty());
                EXPECT_THAT(loaded.error, HasSubstr(overSize));
                EXPECT_FALSE(saved.ok);
                EXPECT_EQ(saved.error, loaded.error);
                EXPECT_EQ(stateOf(path), before);
                break;
            case Hostile::AtLimit:
                EXPECT_EQ(loaded.status, LoadResult::Status::Loaded);
                EXPECT_THAT(seen, ::testing::Contains(Pair(Setting::Radius, "5")));
                EXPECT_THAT(seen, ::testing::Contains(Pair(Setting::PwdLen, "9")));
                // The seven keys make it longer, and the next load would refuse it.
                EXPECT_FALSE(saved.ok);
                EXPECT_THAT(saved.error, HasSubstr(std::to_string(kSettingsSizeLimit)));
                EXPECT_EQ(stateOf(path), before);
                break;
        }
        EXPECT_EQ(folder.entries(), entries);
    }
}

TEST(IniModule, WritesClearsAndReads) {
    ProfileDocument file;
    EXPECT_EQ(INI::GetIniValue("GENERAL", "UR", file), "");

    EXPECT_NE(INI::WriteIniValue("GENERAL", "UR", "1", file), 0);
    EXPECT_NE(INI::WriteIniValue("GENERAL", "DIG", "0", file), 0);
    EXPECT_EQ(INI::GetIniValue("general", "ur", file), "1");
    EXPECT_NE(INI::ClearIniSection("GENERAL", file), 0);
    EXPECT_EQ(file.bytes(), "[GENERAL]\r\n");
    EXPECT_EQ(INI::GetIniValue("GENERAL", "UR", file), "");

    // A value that would make lines of its own is refused, and nothing changes.
    EXPECT_EQ(INI::WriteIniValue("GENERAL", "UR", "a\nb", file), 0);
    EXPECT_EQ(INI::ClearIniSection("GEN]ERAL", file), 0);
    EXPECT_EQ(file.bytes(), "[GENERAL]\r\n");
}

}  // namespace
}  // namespace orvik::settings
