// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/locations.h"

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/permissions.h"
#include "tests/support/temp_dir.h"

namespace orvik::settings {
namespace {

using namespace orvik::testing;

#ifdef _WIN32
const std::string kRoot = "C:";
#else
const std::string kRoot;
#endif
// A path under the root of this system's file system, "/a/b" or "C:\a\b".
std::string at(std::initializer_list<std::string_view> names) {
    std::string path = kRoot;
    for (const std::string_view name : names)
        path = platform::joinPath(path, name);
    return path;
}

struct Case {
    const char* what;
    bool writable;
    platform::UserFolderFacts facts;
    std::set<std::string> existing;  // settings files that are there
    FileLocations expected;
};

TEST(LocateFiles, FollowsTheProgramsFolderThenTheUsersOwn) {
    const std::string program = at({"opt", "orvik"});
    const FileLocations beside = besideProgram(program);
    const std::string besideIni = at({"opt", "orvik", "orvik.ini"});
    const std::string xdgIni = at({"cfg", "orvik", "orvik.ini"});
    const std::string xdgJournal = at({"dat", "orvik", "passwords.txt"});
    const std::string homeIni = platform::joinPath(
        platform::joinPath(platform::joinPath(at({"home", "ann"}), platform::kConfigUnderHome),
                           "orvik"),
        "orvik.ini");
    const std::string homeJournal = platform::joinPath(
        platform::joinPath(platform::joinPath(at({"home", "ann"}), platform::kDataUnderHome),
                           "orvik"),
        "passwords.txt");
    const platform::UserFolderFacts set{at({"cfg"}), at({"dat"}), at({"home", "ann"})};
    const platform::UserFolderFacts homeOnly{std::nullopt, std::nullopt, at({"home", "ann"})};

    const Case cases[] = {
        {"a writable folder keeps both beside the program", true, set, {}, beside},
        {"even when the user has files of their own", true, set, {xdgIni}, beside},
        {"a read-only folder: the variables' folders",
         false,
         set,
         {},
         {xdgIni, xdgIni, xdgJournal, true}},
        {"the administrator's file beside the program is read",
         false,
         set,
         {besideIni},
         {besideIni, xdgIni, xdgJournal, true}},
        {"until the user has saved their own",
         false,
         set,
         {besideIni, xdgIni},
         {xdgIni, xdgIni, xdgJournal, true}},
        {"variables unset: under home", false, homeOnly, {}, {homeIni, homeIni, homeJournal, true}},
        {"variables empty: under home",
         false,
         {"", "", at({"home", "ann"})},
         {},
         {homeIni, homeIni, homeJournal, true}},
        {"relative variables are ignored",
         false,
         {"cfg", "./dat", at({"home", "ann"})},
         {},
         {homeIni, homeIni, homeJournal, true}},
        {"one variable set, the other from home",
         false,
         {at({"cfg"}), std::nullopt, at({"home", "ann"})},
         {},
         {xdgIni, xdgIni, homeJournal, true}},
        {"no home and no variables: beside the program", false, {}, {}, beside},
        {"a relative home is no home", false, {std::nullopt, std::nullopt, "ann"}, {}, beside},
        {"no data home at all: beside the program",
         false,
         {at({"cfg"}), std::nullopt, ""},
         {},
         beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileLocations got =
            locateFiles(program, c.writable, c.facts,
                        [&](const std::string& f) { return c.existing.count(f) != 0; });
        EXPECT_EQ(got.settingsRead, c.expected.settingsRead);
        EXPECT_EQ(got.settingsWrite, c.expected.settingsWrite);
        EXPECT_EQ(got.journal, c.expected.journal);
        EXPECT_EQ(got.perUser, c.expected.perUser);
    }
}

TEST(LocateFiles, BesideTheProgramIsTheDescribedPlace) {
    const FileLocations beside = besideProgram(at({"opt", "orvik"}));
    EXPECT_EQ(beside.settingsRead, at({"opt", "orvik", "orvik.ini"}));
    EXPECT_EQ(beside.settingsWrite, beside.settingsRead);
    EXPECT_EQ(beside.journal, at({"opt", "orvik", "passwords.txt"}));
    EXPECT_FALSE(beside.perUser);
}

#ifdef _WIN32
// Where the Windows README.txt says the files go from a folder the user cannot write in: the
// settings under %APPDATA%\orvik, the journal under %LOCALAPPDATA%\orvik.
TEST(LocateFiles, OnWindowsTheUsersOwnFoldersAreAppDataAndLocalAppData) {
    const auto variable = [](const wchar_t* name) {
        const wchar_t* value = _wgetenv(name);
        EXPECT_NE(value, nullptr) << "no %" << utf8Of(std::filesystem::path(name)) << "%";
        return value != nullptr ? utf8Of(std::filesystem::path(value)) : std::string();
    };
    const std::string appData = variable(L"APPDATA"), localAppData = variable(L"LOCALAPPDATA");
    const platform::UserFolderFacts facts = platform::userFolderFacts();
    EXPECT_EQ(facts.configHome, appData);
    EXPECT_EQ(facts.dataHome, localAppData);
    const FileLocations own =
        locateFiles(at({"Program Files", "orvik"}), false, facts, [](const std::string&) {
            return false;
        });
    EXPECT_EQ(own.settingsWrite, appData + "\\orvik\\orvik.ini");
    EXPECT_EQ(own.journal, localAppData + "\\orvik\\passwords.txt");
}
#endif

// Only the user's own folders are made, the journal's for the user alone.
TEST(PrepareFolderFor, MakesTheUsersFoldersOnly) {
    const TempDir dir;
    const std::string data =
        platform::joinPath(platform::joinPath(dir.file("share"), "deep"), "orvik");
    const FileLocations own{dir.file("x.ini"), dir.file("x.ini"),
                            platform::joinPath(data, "passwords.txt"), true};
    ASSERT_TRUE(prepareFolderFor(own, own.journal, platform::FileAccess::OwnerOnly).ok);
    EXPECT_TRUE(std::filesystem::is_directory(fsPath(data)));
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(data), 0700u);
    }
    EXPECT_TRUE(prepareFolderFor(own, own.journal, platform::FileAccess::OwnerOnly).ok);

    const std::string missing = dir.file("missing");
    const FileLocations beside = besideProgram(missing);
    EXPECT_TRUE(prepareFolderFor(beside, beside.journal, platform::FileAccess::OwnerOnly).ok);
    EXPECT_FALSE(std::filesystem::exists(fsPath(missing)));

    writeBytes(dir.file("plain"), "p");
    const FileLocations blocked{"", "", platform::joinPath(dir.file("plain"), "passwords.txt"),
                                true};
    const platform::WriteResult refused =
        prepareFolderFor(blocked, blocked.journal, platform::FileAccess::OwnerOnly);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());
}

TEST(IsWritableDirectory, TellsAFolderOneCanWriteIn) {
    const TempDir dir;
    EXPECT_TRUE(platform::isWritableDirectory(dir.path()));
    EXPECT_FALSE(platform::isWritableDirectory(dir.file("missing")));
    writeBytes(dir.file("plain"), "p");
    EXPECT_FALSE(platform::isWritableDirectory(dir.file("plain")));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
    if constexpr (kHasPermissionBits) {
        if (modesBindThisUser()) {
            std::filesystem::create_directory(fsPath(dir.file("read-only")));
            setMode(dir.file("read-only"), 0555);
            EXPECT_FALSE(platform::isWritableDirectory(dir.file("read-only")));
            setMode(dir.file("read-only"), 0755);
        }
    }
}

}  // namespace
}  // namespace orvik::settings
