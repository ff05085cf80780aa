// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hostile_files.h"
#include "tests/support/permissions.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace orvik::journal {
namespace {

using namespace orvik::testing;

struct ExportCase {
    std::vector<std::string> entries;
    std::string text;
};

TEST(ExportText, PutsCrLfAfterEveryEntryInOrder) {
    const ExportCase cases[] = {
        {{}, ""},
        {{"abc", "xyz"}, "abc\r\nxyz\r\n"},
        {{"same", "other", "same"}, "same\r\nother\r\nsame\r\n"},
        {{" "}, " \r\n"},
        {{"пароль"}, "пароль\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.entries));
        EXPECT_EQ(exportText(c.entries), c.text);
    }
    EXPECT_EQ(exportText({"abc", "xyz"}).size(), 10u);
}

// Where the narrow encoding is UTF-8 every text goes out as it is; a code page that lacks a
// character gets the whole text in UTF-8 behind a byte-order mark instead of '?'.
#ifdef _WIN32
constexpr bool kNarrowIsUtf8 = false;
#else
constexpr bool kNarrowIsUtf8 = true;
#endif

TEST(JournalFileBytes, AreNarrowTextOrElseMarkedUtf8) {
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"ASCII", "abc\r\nxyz\r\n", "abc\r\nxyz\r\n"},
        {"what every code page of ours holds", "\u00ab\u00a7\u00bb\r\n",
         platform::narrowFromUtf8("\u00ab\u00a7\u00bb\r\n")},
        {"a key, in no code page", "\U0001F511\r\n",
         kNarrowIsUtf8 ? "\U0001F511\r\n" : mark + "\U0001F511\r\n"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(journalFileBytes(c.text), c.bytes);
    }
}

class JournalFile : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("passwords.txt");
};

TEST_F(JournalFile, IsWrittenWholeAndReadableByItsOwnerOnly) {
    ASSERT_TRUE(writeJournalFile(path, "abc\r\nxyz\r\n"));
    EXPECT_EQ(readBytes(path), "abc\r\nxyz\r\n");
    EXPECT_TRUE(isOwnersAlone(path));
}

// A journal that others could read, in a folder that lets everyone read what it holds, as a
// portable copy's on a shared drive, is the owner's alone once it is written.
TEST_F(JournalFile, AnExistingFileIsOverwrittenAndMadeOwnerOnly) {
    letEveryoneRead(dir.path());
    writeBytes(path, "old entries that are much longer than the new ones\r\n");
    letEveryoneRead(path);
    ASSERT_FALSE(isOwnersAlone(path));
    ASSERT_TRUE(writeJournalFile(path, "new\r\n"));
    EXPECT_EQ(readBytes(path), "new\r\n");
    EXPECT_TRUE(isOwnersAlone(path));
    ASSERT_TRUE(writeJournalFile(path, ""));
    EXPECT_EQ(readBytes(path), "");
    EXPECT_TRUE(isOwnersAlone(path));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
}

// In the user's own folders the export makes the journal's folder first, for the user alone; a
// folder that is there already keeps its own access. Beside the program it makes none, since
// that folder is the program's.
TEST_F(JournalFile, TheExportMakesTheUsersOwnFolderFirst) {
    const std::string folder = platform::joinPath(dir.file("data"), "orvik");
    const settings::FileLocations own{"", "", platform::joinPath(folder, "passwords.txt"), true};
    ASSERT_TRUE(exportJournal(own, own.journal, "abc\r\n"));
    EXPECT_EQ(readBytes(own.journal), "abc\r\n");
    EXPECT_TRUE(isOwnersAlone(folder));
    EXPECT_TRUE(isOwnersAlone(own.journal));

    const std::string shared = dir.file("shared");
    std::filesystem::create_directory(fsPath(shared));
    letEveryoneRead(shared);
    const std::string access = accessOf(shared);
    const settings::FileLocations there{"", "", platform::joinPath(shared, "passwords.txt"), true};
    ASSERT_TRUE(exportJournal(there, there.journal, "abc\r\n"));
    EXPECT_EQ(accessOf(shared), access);
    EXPECT_TRUE(isOwnersAlone(there.journal));

    const settings::FileLocations beside = settings::besideProgram(dir.file("no-such-folder"));
    EXPECT_FALSE(exportJournal(beside, beside.journal, "abc\r\n"));
    EXPECT_FALSE(std::filesystem::exists(fsPath(dir.file("no-such-folder"))));
}

TEST_F(JournalFile, AFailedWriteReportsItsReasonAndKeepsTheOldState) {
    const auto missing = writeJournalFile(dir.file("no-such-folder/passwords.txt"), "abc\r\n");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());

    std::filesystem::create_directory(path);
    const auto directory = writeJournalFile(path, "abc\r\n");
    EXPECT_FALSE(directory.ok);
    EXPECT_FALSE(directory.error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
}

TEST_F(JournalFile, RunningOutOfRoomLeavesThePreviousFileWhole) {
    if constexpr (!kHasFileSizeLimit) {
        GTEST_SKIP() << kNoFileSizeLimit;
    } else {
        const std::string old = "first\r\nsecond\r\n";
        writeBytes(path, old);
        const std::string reason = inChildWithFileSizeLimit(1024, [&] {
            const auto result = writeJournalFile(path, std::string(64 * 1024, 'x'));
            return result.ok ? std::string("written") : result.error;
        });
        EXPECT_NE(reason, "written") << "the write must fail";
        EXPECT_FALSE(reason.empty()) << "the write must say why it failed";
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
    }
}

// Whatever is in the journal file's place: a pipe, a device or a folder stays as it was and
// the export says why; a file of any size gives way to the new journal, and a link to nowhere
// stays, the journal written where it leads.
TEST_F(JournalFile, AnythingButAFileInItsPlaceIsLeftAsItWas) {
    constexpr std::uintmax_t kLimit = 1 << 20;
    for (const HostileCase& row : hostileCases()) {
        SCOPED_TRACE(row.name);
        const TempDir folder;
        const std::string target = folder.file("passwords.txt");
        makeHostile(row.kind, target, kLimit, "old\r\n");
        const std::string before = stateOf(target);
        const std::vector<std::string> entries = folder.entries();

        const platform::WriteResult result = writeJournalFile(target, "new\r\n");
        switch (row.kind) {
            case Hostile::Pipe:
            case Hostile::DeviceLink:
            case Hostile::Folder:
                EXPECT_FALSE(result.ok);
                EXPECT_FALSE(result.error.empty());
                EXPECT_EQ(stateOf(target), before);
                EXPECT_EQ(folder.entries(), entries);
                break;
            case Hostile::DanglingLink:
                EXPECT_TRUE(result.ok) << result.error;
                EXPECT_EQ(stateOf(target), before);
                EXPECT_EQ(stateOf(target + ".nowhere"), "file of new\r\n");
                EXPECT_TRUE(isOwnersAlone(target + ".nowhere"));
                break;
            case Hostile::OverLimit:
            case Hostile::AtLimit:
                EXPECT_TRUE(result.ok) << result.error;
                EXPECT_EQ(stateOf(target), "file of new\r\n");
                EXPECT_EQ(folder.entries(), entries);
                break;
        }
        if (row.kind == Hostile::Pipe || row.kind == Hostile::DeviceLink) {
            EXPECT_EQ(result.error, platform::kNotRegularFile);
        }
    }
}

// A crash on the way leaves the old journal whole. Where the temporary file has no name yet,
// no copy of the passwords is left at all; where it has one, the next export removes it.
TEST_F(JournalFile, AKilledExportLeavesNoCopyOfThePasswordsAfterTheNextExport) {
#ifdef _WIN32
    GTEST_SKIP() << "a child is stopped at a chosen call of the POSIX C library";
#else
    const struct {
        const char* at;
        bool named;            // the temporary file has a name from the start
        bool leavesTemporary;  // a copy stays until the next export
    } cases[] = {
        {"fsync", false, false},  // between the write and the rename
        {"linkat", false, false}, {"rename", false, true},
        {"fsync", true, true},    {"rename", true, true},
    };
    const auto temporaries = [this] {
        std::vector<std::string> found;
        for (const std::string& name : dir.entries())
            if (platform::isTemporaryNameOf(name, "passwords.txt"))
                found.push_back(name);
        return found;
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "killed at " << row.at << (row.named ? ", named temporary" : ""));
        writeBytes(path, "old\r\n");
        std::vector<std::string> args = {path, "secret\r\n"};
        if (row.named)
            args.emplace_back("--named");
        const Finished killed =
            runProgram(ORVIK_EXPORT_PROBE, args, {}, {std::string("ORVIK_KILL_AT=") + row.at});
        EXPECT_EQ(killed.signal, SIGKILL) << killed.err;
        EXPECT_EQ(readBytes(path), "old\r\n");
        const std::vector<std::string> left = temporaries();
        EXPECT_EQ(left.size(), row.leavesTemporary ? 1u : 0u);
        if (row.leavesTemporary && left.size() == 1) {
            EXPECT_EQ(readBytes(dir.file(left[0])), "secret\r\n");
            EXPECT_EQ(modeOf(dir.file(left[0])), 0600u);
        }

        const Finished next = runProgram(ORVIK_EXPORT_PROBE, {path, "next\r\n"});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(readBytes(path), "next\r\n");
        EXPECT_THAT(dir.entries(), ::testing::ElementsAre("passwords.txt"));
    }
#endif
}

}  // namespace
}  // namespace orvik::journal
