// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text.h"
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

const std::string kDefaultFile =
    "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n"
    "[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n";
const Profile kDefaults = designTimeProfile();

// A base no key of a file holds, so that what a load leaves alone shows.
Profile unusualBase() {
    Profile base = kDefaults;
    base.radius.text = "r0";
    base.group.text = "g0";
    base.length.text = "l0";
    base.upper = Check::Greyed;
    return base;
}

class SettingsFile : public ::testing::Test {
  protected:
    Profile load(MissingKey missing = MissingKey::KeepsValue, const Profile& base = unusualBase()) {
        result = loadProfile(path, base, missing, ".");
        return result.profile;
    }

    TempDir dir;
    std::string path = dir.file("orvik.ini");
    LoadResult result;
};

TEST_F(SettingsFile, SavesTheDefaultsAsNineLinesAndAgainTheSame) {
    ASSERT_TRUE(saveProfile(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path), kDefaultFile);
    ASSERT_TRUE(saveProfile(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path), kDefaultFile);
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
    EXPECT_EQ(load(), kDefaults);
}

TEST_F(SettingsFile, SaveDropsUnknownKeysAndKeepsOtherSectionsInPlace) {
    writeBytes(path,
               "; orvik\r\n[GENERAL]\r\nPWDLEN=12\r\nEXTRA=1\r\nUR=1\r\n\r\n"
               "[MINE]\nkeep = this\n; and this\n\n"
               "[ORVIK]\r\nRADIUS=4\r\n");
    if constexpr (kHasPermissionBits) {
        setMode(path, 0604);
    }
    ASSERT_TRUE(saveProfile(path, kDefaults).ok);
    EXPECT_EQ(readBytes(path),
              "; orvik\r\n[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n\r\n"
              "[MINE]\nkeep = this\n; and this\n\n"
              "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(path), 0604u);
    }
}

// A key's line without '=' is the key, as the platform reads it: the value on a later line is
// not searched, and a save puts its own value on that first line, so that the next load reads
// what was saved.
TEST_F(SettingsFile, AKeyWithoutAValueIsTheKeyForTheLoadAndTheSave) {
    writeBytes(path, "[GENERAL]\r\nPWDLEN\r\nPWDLEN=12\r\nUR=0\r\n");
    Profile kept = unusualBase();
    kept.upper = Check::Clear;
    EXPECT_EQ(load(), kept) << "the length is missing, and not 12";
    Profile values = kDefaults;
    values.length.text = "9";
    ASSERT_TRUE(saveProfile(path, values).ok);
    EXPECT_EQ(load().length.text, "9");
    EXPECT_EQ(readBytes(path),
              "[GENERAL]\r\nPWDLEN=9\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n"
              "[ORVIK]\r\nRADIUS=1\r\nGROUP=3\r\nORVIK=1\r\n");
}

// What a Windows editor writes when asked for "Unicode": read as such, and saved in it again.
TEST_F(SettingsFile, AUtf16FileIsReadAndSavedInItsOwnEncoding) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        writeBytes(
            path,
            utf16File(
                u"; \u041c\u043e\u0438 \u043d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438\r\n"
                u"[GENERAL]\r\nPWDLEN=12\r\n[ORVIK]\r\nORVIK=0\r\n",
                bigEndian));
        const Profile loaded = load();
        EXPECT_EQ(loaded.length.text, "12");
        EXPECT_EQ(loaded.orvik, Check::Clear);
        EXPECT_TRUE(saveProfile(path, kDefaults).ok);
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
    Profile values = kDefaults;
    values.radius.text = "";
    ASSERT_TRUE(saveProfile(path, values).ok);
    EXPECT_THAT(*readBytes(path), HasSubstr("\r\nRADIUS= \r\n"));
    EXPECT_EQ(load().radius.text, "");

    IniDocument other;
    EXPECT_NE(INI::WriteIniValue("S", "K", "", other), 0);
    EXPECT_EQ(other.bytes(), "[S]\r\nK= \r\n");
    EXPECT_EQ(INI::GetIniValue("S", "K", other), std::optional<std::string>(""));
}

TEST_F(SettingsFile, LoadCutsLongValuesTo126Characters) {
    Profile values = kDefaults;
    for (int i = 0; i < 200; ++i) {
        values.radius.text += static_cast<char>('a' + i % 26);
    }
    values.group.text = "7";
    ASSERT_TRUE(saveProfile(path, values).ok);
    const Profile loaded = load();
    EXPECT_EQ(loaded.radius.text, values.radius.text.substr(0, 126));
    EXPECT_EQ(loaded.group.text, "7");
    EXPECT_EQ(INI::ReadIniValue("orvik", "radius", IniDocument(*readBytes(path))),
              values.radius.text.substr(0, 126));
}

// The limit counts characters, not bytes: a letter of two bytes in UTF-8, or of one in the
// ANSI code page, is never cut in half.
TEST_F(SettingsFile, TheLimitCountsLettersWholeInAnyEncoding) {
    if (platform::utf8FromNarrow(platform::narrowFromUtf8("яёж")) != "яёж")
        GTEST_SKIP() << "the ANSI code page here has no Cyrillic letters";
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct {
        std::string written, read;
    } rows[] = {
        {repeated("я", 100), repeated("я", 100)},
        {repeated("я", 127), repeated("я", 126)},
        {repeated("x", 125) + "ёж", repeated("x", 125) + "ё"},
        {repeated("x", 126) + "ж", repeated("x", 126)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written.size());
        Profile values = kDefaults;
        values.radius.text = row.written;
        ASSERT_TRUE(saveProfile(path, values).ok);
        EXPECT_EQ(load().radius.text, row.read);
    }
}

// Each setting goes out under its own key, in the described order, and comes back into itself.
TEST_F(SettingsFile, EverySettingHasItsOwnKey) {
    Profile values;
    values.radius.text = "radius";
    values.group.text = "group";
    values.orvik = Check::Greyed;
    values.length.text = "pwdlen";
    values.upper = Check::Ticked;
    values.digits = Check::Clear;
    values.special = Check::Greyed;
    ASSERT_TRUE(saveProfile(path, values).ok);
    EXPECT_EQ(readBytes(path),
              "[ORVIK]\r\nRADIUS=radius\r\nGROUP=group\r\nORVIK=2\r\n"
              "[GENERAL]\r\nPWDLEN=pwdlen\r\nUR=1\r\nDIG=0\r\nSSIM=2\r\n");
    EXPECT_EQ(load(), values);
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
}

// A key the file lacks reads as the empty text for the window, and leaves orvik-gen's setting as
// it was; an empty key is empty for both, and a check box keeps its value for either.
TEST_F(SettingsFile, LoadTellsAKeyTheFileLacksFromAnEmptyOne) {
    writeBytes(path, "[ORVIK]\r\nGROUP=\r\n[GENERAL]\r\nPWDLEN=13\r\nUR=\r\n; ORVIK=1\r\n");
    Profile kept = unusualBase();
    kept.group.text = "";
    kept.length.text = "13";
    EXPECT_EQ(load(MissingKey::KeepsValue), kept);
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);

    Profile empty = kept;
    empty.radius.text = "";
    EXPECT_EQ(load(MissingKey::ReadsEmpty), empty);
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
}

// Texts in the file are the system's narrow encoding; the profile's are UTF-8.
TEST_F(SettingsFile, NumberTextsBeyondAsciiCrossTheNarrowEncoding) {
    Profile values = kDefaults;
    values.radius.text = "\u00ab1\u00bb";  // in the Cyrillic and Western code pages alike
    ASSERT_TRUE(saveProfile(path, values).ok);
    EXPECT_EQ(readBytes(path),
              "[ORVIK]\r\nRADIUS=" + platform::narrowFromUtf8(values.radius.text) +
                  "\r\nGROUP=3\r\nORVIK=1\r\n[GENERAL]\r\nPWDLEN=6\r\nUR=0\r\nDIG=1\r\nSSIM=1\r\n");
    EXPECT_EQ(load().radius.text, values.radius.text);
}

// A check box takes the 0, 1 or 2 that a number text rounds to, in the locale's form; any other
// text leaves it as it was.
TEST_F(SettingsFile, CheckBoxesTakeOnlyTheValuesABoxCanShow) {
    const struct {
        const char* text;
        Check expected;
    } cases[] = {
        {"0", Check::Clear},    {"2", Check::Greyed},  {" 2 ", Check::Greyed},
        {"1,6", Check::Greyed}, {"&H0", Check::Clear}, {"1", Check::Ticked},
        {"3", Check::Ticked},   {"-1", Check::Ticked}, {"1.0", Check::Ticked},
        {"abc", Check::Ticked}, {"", Check::Ticked},
    };
    Profile base = unusualBase();
    base.upper = Check::Ticked;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(path, std::string("[GENERAL]\r\nUR=") + c.text + "\r\n");
        EXPECT_EQ(loadProfile(path, base, MissingKey::ReadsEmpty, ",").profile.upper, c.expected);
    }
}

// A missing file is no news; one that is there but cannot be read is, with the system's reason.
TEST_F(SettingsFile, LoadTellsAMissingFileFromOneItCannotRead) {
    EXPECT_EQ(load(), unusualBase());
    EXPECT_EQ(result.status, LoadResult::Status::Missing);
    EXPECT_EQ(result.error, "");

    std::filesystem::create_directory(fsPath(path));
    EXPECT_EQ(load(), unusualBase());
    EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
    EXPECT_THAT(result.error, Not(IsEmpty()));
    std::filesystem::remove(fsPath(path));

    {
        const UnreadableFile locked(path);
        EXPECT_EQ(load(), unusualBase());
        EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
        EXPECT_THAT(result.error, Not(IsEmpty()));
    }
    std::filesystem::remove(fsPath(path));

    if constexpr (kHasFifos) {
        // Read without a writer, a pipe would block for ever.
        makeFifo(path);
        EXPECT_EQ(load(), unusualBase());
        EXPECT_EQ(result.status, LoadResult::Status::Unreadable);
        EXPECT_EQ(result.error, platform::kNotRegularFile);
        std::filesystem::remove(fsPath(path));
    }

    // A file without one of the keys: every setting as it was.
    writeBytes(path, "; nothing here\r\n");
    EXPECT_EQ(load(), unusualBase());
    EXPECT_EQ(result.status, LoadResult::Status::Loaded);
}

TEST_F(SettingsFile, FailedSavesLeaveTheFileAsItWas) {
    const std::string old = "[ORVIK]\r\nRADIUS=9\r\n[GENERAL]\r\nUR=1\r\n";
    writeBytes(path, old);

    // The bad value comes after both sections were emptied in memory; the reason is the user's
    // to read.
    Profile broken = kDefaults;
    broken.length.text = "1\r\n[EVIL]";
    const platform::WriteResult refused = saveProfile(path, broken);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error,
              "Значение PWDLEN не записано: в нём есть перевод строки или символ NUL");
    EXPECT_EQ(readBytes(path), old);

    const platform::WriteResult missing = saveProfile(dir.file("missing/orvik.ini"), kDefaults);
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, Not(IsEmpty()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    std::filesystem::create_directory(dir.file("taken"));
    const platform::WriteResult taken = saveProfile(dir.file("taken"), kDefaults);
    EXPECT_FALSE(taken.ok);
    EXPECT_THAT(taken.error, Not(IsEmpty()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));

    // A file the save cannot read is not overwritten with a fresh one.
    const UnreadableFile loop(dir.file("loop"));
    const platform::WriteResult unreadable = saveProfile(dir.file("loop"), kDefaults);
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

        const Profile base = unusualBase();
        const LoadResult loaded = loadProfile(path, base, MissingKey::KeepsValue, ".");
        EXPECT_EQ(stateOf(path), before);
        const platform::WriteResult saved = saveProfile(path, kDefaults);
        switch (row.kind) {
            case Hostile::Pipe:
            case Hostile::DeviceLink:
            case Hostile::Folder:
                EXPECT_EQ(loaded.status, LoadResult::Status::Unreadable);
                EXPECT_EQ(loaded.profile, base);
                EXPECT_THAT(loaded.error, Not(IsEmpty()));
                EXPECT_FALSE(saved.ok);
                EXPECT_EQ(saved.error, loaded.error);
                EXPECT_EQ(stateOf(path), before);
                if (row.kind != Hostile::Folder) {
                    EXPECT_EQ(loaded.error, platform::kNotRegularFile);
                }
                break;
            case Hostile::DanglingLink:
                // The link stays, the settings written where it leads.
                EXPECT_EQ(loaded.status, LoadResult::Status::Missing);
                EXPECT_TRUE(saved.ok) << saved.error;
                EXPECT_EQ(stateOf(path), before);
                EXPECT_EQ(stateOf(path + ".nowhere"), "file of " + kDefaultFile);
                EXPECT_THAT(folder.entries(), ElementsAre("orvik.ini", "orvik.ini.nowhere"));
                continue;
            case Hostile::OverLimit:
                EXPECT_EQ(loaded.status, LoadResult::Status::TooLarge);
                EXPECT_EQ(loaded.profile, base);
                EXPECT_THAT(loaded.error, HasSubstr(overSize));
                EXPECT_FALSE(saved.ok);
                EXPECT_EQ(saved.error, loaded.error);
                EXPECT_EQ(stateOf(path), before);
                break;
            case Hostile::AtLimit:
                EXPECT_EQ(loaded.status, LoadResult::Status::Loaded);
                EXPECT_EQ(loaded.profile.radius.text, "5");
                EXPECT_EQ(loaded.profile.length.text, "9");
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
    IniDocument file;
    EXPECT_EQ(INI::GetIniValue("GENERAL", "UR", file), std::nullopt);

    EXPECT_NE(INI::WriteIniValue("GENERAL", "UR", "1", file), 0);
    EXPECT_NE(INI::WriteIniValue("GENERAL", "DIG", "0", file), 0);
    EXPECT_EQ(INI::GetIniValue("general", "ur", file), std::optional<std::string>("1"));
    EXPECT_NE(INI::ClearIniSection("GENERAL", file), 0);
    EXPECT_EQ(file.bytes(), "[GENERAL]\r\n");
    EXPECT_EQ(INI::GetIniValue("GENERAL", "UR", file), std::nullopt);

    // A value that would make lines of its own is refused, and nothing changes.
    EXPECT_EQ(INI::WriteIniValue("GENERAL", "UR", "a\nb", file), 0);
    EXPECT_EQ(INI::ClearIniSection("GEN]ERAL", file), 0);
    EXPECT_EQ(file.bytes(), "[GENERAL]\r\n");
}

}  // namespace
}  // namespace orvik::settings
