// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/locations.h"
#include "orvik/config.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/permissions.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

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
    platform::ProgramFolderFacts folder;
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
    const std::string etcIni = at({"etc", "xdg", "orvik", "orvik.ini"});
    const std::string shareIni = at({"usr", "share", "orvik", "orvik.ini"});
    const std::vector<std::string> system{at({"usr", "share"}), at({"etc", "xdg"})};
    const platform::UserFolderFacts set{at({"cfg"}), at({"dat"}), at({"home", "ann"}), system};
    const platform::UserFolderFacts homeOnly{std::nullopt, std::nullopt, at({"home", "ann"}), {}};
    const platform::ProgramFolderFacts writable{.writable = true};
    const platform::ProgramFolderFacts readOnly{};
    const platform::ProgramFolderFacts installed{.writable = true, .installed = true};
    const platform::ProgramFolderFacts temporary{.writable = true, .temporary = true};
    const FileLocations own{xdgIni, xdgIni, xdgJournal, true};

    const Case cases[] = {
        {"a writable folder keeps both beside the program", writable, set, {}, beside},
        {"even when the user has files of their own", writable, set, {xdgIni}, beside},
        {"a read-only folder: the variables' folders", readOnly, set, {}, own},
        {"the administrator's file beside the program is read",
         readOnly,
         set,
         {besideIni},
         {besideIni, xdgIni, xdgJournal, true}},
        {"until the user has saved their own", readOnly, set, {besideIni, xdgIni}, own},
        {"a read-only folder does not read the system's defaults", readOnly, set, {etcIni}, own},
        {"an installed copy, writable or not, keeps the user's files", installed, set, {}, own},
        {"and never reads a file beside it", installed, set, {besideIni}, own},
        {"it reads the first of the system's defaults",
         installed,
         set,
         {besideIni, etcIni, shareIni},
         {shareIni, xdgIni, xdgJournal, true}},
        {"the next one when the first is missing",
         installed,
         set,
         {etcIni},
         {etcIni, xdgIni, xdgJournal, true}},
        {"until the user has saved their own", installed, set, {etcIni, xdgIni}, own},
        {"a temporary folder keeps the user's files", temporary, set, {}, own},
        {"and reads the file beside the program as a read-only folder does",
         temporary,
         set,
         {besideIni},
         {besideIni, xdgIni, xdgJournal, true}},
        {"variables unset: under home",
         readOnly,
         homeOnly,
         {},
         {homeIni, homeIni, homeJournal, true}},
        {"variables empty: under home",
         readOnly,
         {"", "", at({"home", "ann"}), {}},
         {},
         {homeIni, homeIni, homeJournal, true}},
        {"relative variables are ignored",
         readOnly,
         {"cfg", "./dat", at({"home", "ann"}), {}},
         {},
         {homeIni, homeIni, homeJournal, true}},
        {"one variable set, the other from home",
         readOnly,
         {at({"cfg"}), std::nullopt, at({"home", "ann"}), {}},
         {},
         {xdgIni, xdgIni, homeJournal, true}},
        {"no home and no variables: beside the program", readOnly, {}, {}, beside},
        {"a relative home is no home",
         readOnly,
         {std::nullopt, std::nullopt, "ann", {}},
         {},
         beside},
        {"no data home at all: beside the program",
         readOnly,
         {at({"cfg"}), std::nullopt, "", {}},
         {},
         beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileLocations got =
            locateFiles(program, c.folder, c.facts,
                        [&](const std::string& f) { return c.existing.count(f) != 0; });
        EXPECT_EQ(got.settingsRead, c.expected.settingsRead);
        EXPECT_EQ(got.settingsWrite, c.expected.settingsWrite);
        EXPECT_EQ(got.journal, c.expected.journal);
        EXPECT_EQ(got.perUser, c.expected.perUser);
    }
}

// The user's list of sites lies where a save writes orvik.ini, never with an administrator's.
TEST(LocateFiles, TheUsersListOfSitesLiesWhereTheSettingsAreSaved) {
    const std::string program = at({"opt", "orvik"});
    const platform::UserFolderFacts set{
        at({"cfg"}), at({"dat"}), at({"home", "ann"}), {at({"etc", "xdg"})}};
    const std::string etcIni = at({"etc", "xdg", "orvik", "orvik.ini"});
    const auto exists = [&](const std::string& f) { return f == etcIni; };
    EXPECT_EQ(siteListFile(locateFiles(program, {.writable = true}, set, exists)),
              at({"opt", "orvik", "sites.json"}));
    const FileLocations installed =
        locateFiles(program, {.writable = true, .installed = true}, set, exists);
    EXPECT_EQ(installed.settingsRead, etcIni);
    EXPECT_EQ(siteListFile(installed), at({"cfg", "orvik", "sites.json"}));
    EXPECT_EQ(siteListFile(locateFiles(program, {}, set, exists)),
              at({"cfg", "orvik", "sites.json"}));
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
    const FileLocations own = locateFiles(at({"Program Files", "orvik"}), {}, facts,
                                          [](const std::string&) { return false; });
    EXPECT_EQ(own.settingsWrite, appData + "\\orvik\\orvik.ini");
    EXPECT_EQ(own.journal, localAppData + "\\orvik\\passwords.txt");
}
#endif

#ifndef _WIN32
void markInstalled(const TempDir& dir, const std::string&) {
    const std::string menu = platform::joinPath(dir.file("share"), "applications");
    std::filesystem::create_directories(fsPath(menu));
    writeBytes(platform::joinPath(menu, ORVIK_APP_ID ".desktop"), "[Desktop Entry]\n");
}
void forgetInstalled() {}

TEST(ProgramFolderFacts, NoFolderIsTemporaryOnLinux) {
    const TempDir dir;
    EXPECT_FALSE(platform::programFolderFacts(dir.path()).temporary);
}

TEST(UserFolderFacts, TheSystemsConfigFoldersFollowXdg) {
    struct Row {
        const char* variable;  // nullptr: unset
        std::vector<std::string> folders;
    } rows[] = {
        {nullptr, {"/etc/xdg"}},
        {"", {"/etc/xdg"}},
        {"/opt/a:/etc/xdg", {"/opt/a", "/etc/xdg"}},
        {"relative:/opt/a::", {"/opt/a"}},
        {"relative", {"/etc/xdg"}},
    };
    const char* before = std::getenv("XDG_CONFIG_DIRS");
    const std::optional<std::string> saved =
        before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variable != nullptr ? row.variable : "(unset)");
        if (row.variable != nullptr)
            ::setenv("XDG_CONFIG_DIRS", row.variable, 1);
        else
            ::unsetenv("XDG_CONFIG_DIRS");
        EXPECT_EQ(platform::userFolderFacts().systemConfig, row.folders);
    }
    if (saved)
        ::setenv("XDG_CONFIG_DIRS", saved->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_DIRS");
}
#endif

#ifdef _WIN32
// The installer's uninstall entry names the folder; the test's own Wine prefix gets one for a
// while.
constexpr wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\orvik";
void markInstalled(const TempDir&, const std::string& folder) {
    const std::wstring value = fsPath(folder).wstring();
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation", REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
}
void forgetInstalled() {
    RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
}

// Where Explorer runs a program opened inside a zip from.
TEST(ProgramFolderFacts, AFolderInsideTheTemporaryOneIsTemporary) {
    const TempDir dir;  // made in the user's temporary folder
    const std::string unpacked = platform::joinPath(dir.file("Temp1_orvik.zip"), "orvik-1.0.0");
    std::filesystem::create_directories(fsPath(unpacked));
    EXPECT_TRUE(platform::programFolderFacts(unpacked).temporary);
    EXPECT_TRUE(platform::programFolderFacts(dir.path()).temporary);
    EXPECT_FALSE(platform::programFolderFacts("C:\\windows").temporary);
}
#endif
// The menu entry that `make install` and the package put beside the programs tells an
// installed copy; a copy carried elsewhere, without it, is portable again.
TEST(ProgramFolderFacts, AnInstalledCopyKnowsItself) {
    const TempDir dir;
    const std::string bin = dir.file("bin");
    std::filesystem::create_directories(fsPath(bin));
    const std::string other = dir.file("games");
    std::filesystem::create_directories(fsPath(other));
    const std::string stick = platform::joinPath(dir.file("stick"), "bin");
    std::filesystem::create_directories(fsPath(stick));
    EXPECT_FALSE(platform::programFolderFacts(bin).installed);
    markInstalled(dir, bin);
    const platform::ProgramFolderFacts installed = platform::programFolderFacts(bin);
    EXPECT_TRUE(installed.installed);
    EXPECT_TRUE(installed.writable);
    EXPECT_FALSE(platform::programFolderFacts(stick).installed);
    EXPECT_FALSE(platform::programFolderFacts(other).installed);  // the prefix's, not its bin
    forgetInstalled();
}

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
