// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system_reason.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/permissions.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace orvik::platform {
namespace {

using namespace orvik::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bytes a text-mode write or a C-string copy would damage.
const std::string kAwkward = std::string("line\r\nnext\nNUL:\0:end", 20) + std::string(5000, 'x');

// Each test starts with a folder of its own, and the fixture only names the target: the file does
// not exist until a test writes it. Tests that need an old file create it first, so a missing
// target is the starting state.
class FilesReplace : public ::testing::Test {
  protected:
    // Must stay declared before target, whose initializer calls dir.file(); members are
    // initialized in the order of their declaration.
    TempDir dir;
    std::string target = dir.file("orvik.ini");
};

TEST_F(FilesReplace, CreatesANewFileWithTheBytes) {
    const WriteResult result = replaceFile(target, kAwkward, FileAccess::Keep);
    ASSERT_TRUE(result.ok) << result.error;
    // Callers may test either ok or the result itself, so the conversion has to agree with the
    // field.
    EXPECT_TRUE(static_cast<bool>(result));
    // kAwkward is 5020 bytes with a NUL as its 16th. A copy that stops at the NUL would keep 15
    // bytes, and a newline translation would change the length.
    EXPECT_EQ(readBytes(target), kAwkward);
    // A full listing rather than a check of the target alone, so that a temporary file left beside
    // it fails the test.
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST_F(FilesReplace, ReplacesALongerExistingFileWhole) {
    // The old content is the longer one on purpose: written over in place without truncation,
    // "short" would be followed by 9995 old bytes.
    writeBytes(target, std::string(10000, 'o'));
    ASSERT_TRUE(replaceFile(target, "short", FileAccess::Keep).ok);
    EXPECT_EQ(readBytes(target), "short");
    // Empty content is a valid replacement. The file must remain with no bytes in it, not vanish,
    // which the listing below confirms.
    ASSERT_TRUE(replaceFile(target, "", FileAccess::Keep).ok);
    EXPECT_EQ(readBytes(target), "");
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST_F(FilesReplace, KeepLeavesAnExistingFilesMode) {
    if constexpr (!kHasPermissionBits) {
        GTEST_SKIP() << kNoPermissionBits;
    } else {
        writeBytes(target, "old");
        setMode(target, 0640);
        // The old mode is set before the mask, and 0640 is neither 0600 nor the usual 0644, so the
        // final check passes only if the mode was carried over from the old file.
        const ScopedUmask mask(077);  // would give 0600 if it were applied
        ASSERT_TRUE(replaceFile(target, "new", FileAccess::Keep).ok);
        EXPECT_EQ(modeOf(target), 0640u);
    }
}

TEST_F(FilesReplace, KeepGivesANewFileTheUmaskMode) {
    if constexpr (!kHasPermissionBits) {
        GTEST_SKIP() << kNoPermissionBits;
    } else {
        // Expected is 0666 with the umask's bits cleared: for 027 the group's 6 loses 2 and
        // becomes 4, the others' 6 loses everything, which gives 0640.
        const struct {
            unsigned umask;
            unsigned expected;
        } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
        for (const auto& row : cases) {
            SCOPED_TRACE(::testing::Message() << "umask 0" << std::oct << row.umask);
            // Every round needs a new file, since Keep would otherwise carry over the mode of the
            // round before. In the first round there is nothing to remove, which is not an error.
            std::filesystem::remove(target);
            const ScopedUmask mask(row.umask);
            EXPECT_TRUE(replaceFile(target, "x", FileAccess::Keep).ok);
            EXPECT_EQ(modeOf(target), row.expected);
        }
    }
}

// As on a shared drive: a folder whose new files every user may read, and a file there that
// every user may read. Owner-only makes a new file and a replaced one the owner's alone; Keep
// leaves a new file what the folder gives it.
TEST_F(FilesReplace, OwnerOnlyMakesNewAndReplacedFilesTheOwnersAlone) {
    letEveryoneRead(dir.path());
    const ScopedUmask mask(0);  // a new file would otherwise come out 0666
    const std::string existing = dir.file("shared.ini");
    writeBytes(existing, "old");
    letEveryoneRead(existing);
    ASSERT_FALSE(isOwnersAlone(existing));

    ASSERT_TRUE(replaceFile(target, "new", FileAccess::OwnerOnly).ok);
    EXPECT_TRUE(isOwnersAlone(target));
    ASSERT_TRUE(replaceFile(existing, "new", FileAccess::OwnerOnly).ok);
    EXPECT_TRUE(isOwnersAlone(existing));
    EXPECT_EQ(readBytes(existing), "new");

    const std::string kept = dir.file("kept.ini");
    ASSERT_TRUE(replaceFile(kept, "new", FileAccess::Keep).ok);
    EXPECT_FALSE(isOwnersAlone(kept));
}

// Every failure: !ok with a reason, the old file as it was, no temporary file left.
TEST_F(FilesReplace, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    const std::string old = "[ORVIK]\r\nRADIUS=1\r\n";
    writeBytes(target, old);
    writeBytes(dir.file("plain"), "p");
    std::filesystem::create_directory(dir.file("taken"));
    // Gives the folder something to lose, so that the test notices if it is emptied or replaced by
    // a file.
    writeBytes(dir.file("taken/inside"), "i");

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder missing", dir.file("missing/orvik.ini")},
        {"a directory in the file's place", dir.file("taken")},
        {"a file in the folder's place", dir.file("plain/orvik.ini")},
    };
    // The folder is not rebuilt between the six combinations, so anything one of them leaves
    // behind also shows in those after it.
    for (const auto& row : cases) {
        for (const FileAccess access : {FileAccess::Keep, FileAccess::OwnerOnly}) {
            SCOPED_TRACE(::testing::Message()
                         << row.name << (access == FileAccess::Keep ? ", keep" : ", owner only"));
            const WriteResult result = replaceFile(row.path, kAwkward, access);
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(static_cast<bool>(result));
            EXPECT_THAT(result.error, ::testing::Not(IsEmpty()));
            // None of the three paths is target itself; here it is a neighbour that a failed
            // replacement must not touch.
            EXPECT_EQ(readBytes(target), old);
            EXPECT_EQ(readBytes(dir.file("taken/inside")), "i");
            // Also shows that the missing folder was not created on the way.
            EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini", "plain", "taken"));
        }
    }
}

// A file the user has made read-only keeps what it holds, on either system and for any user.
TEST_F(FilesReplace, AReadOnlyFileIsRefusedAndKeptAsItIs) {
    // On POSIX a rename over a read-only file needs write access to the folder only, and root may
    // write regardless of the mode. The refusal therefore cannot be left to the system's own
    // permission errors.
    writeBytes(target, "old");
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    // Only the write bits are taken away, so the file can still be read back below.
    std::filesystem::permissions(fsPath(target), writable, std::filesystem::perm_options::remove);
    for (const FileAccess access : {FileAccess::Keep, FileAccess::OwnerOnly}) {
        const WriteResult result = replaceFile(target, "new", access);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, ::testing::Not(IsEmpty()));
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
    }
    // With the owner's write bit back the same call succeeds, which shows that the missing bit was
    // the reason for the refusal.
    std::filesystem::permissions(fsPath(target), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(replaceFile(target, "new", FileAccess::Keep).ok);
    EXPECT_EQ(readBytes(target), "new");
}

TEST_F(FilesReplace, AWriteBeyondTheFileSizeLimitFails) {
    if constexpr (!kHasFileSizeLimit) {
        GTEST_SKIP() << kNoFileSizeLimit;
    } else {
        const std::string old = "old bytes";
        writeBytes(target, old);
        // The first write is cut short at the limit and the next one fails: both paths are
        // taken.
        const std::string report = inChildWithFileSizeLimit(4096, [&] {
            // The outcome leaves the child as text: empty for a success, otherwise the prefix and
            // the reason. The checks below run in the parent.
            const WriteResult result =
                replaceFile(target, std::string(100000, 'n'), FileAccess::Keep);
            return result.ok ? std::string() : "failed:" + result.error;
        });
        EXPECT_THAT(report, ::testing::StartsWith("failed:"));
        // Longer than the bare prefix means that the failure came with a reason.
        EXPECT_GT(report.size(), std::string("failed:").size());
        EXPECT_EQ(readBytes(target), old);
        EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
    }
}

// Both programs ask for it at their start: then a file-size limit fails the write with its
// reason, where SIGXFSZ would end the program in the middle of a save without a word.
TEST_F(FilesReplace, AFileSizeLimitIsAFailedWriteOnceReported) {
    if constexpr (!kHasFileSizeLimit) {
        GTEST_SKIP() << kNoFileSizeLimit;
    } else {
        writeBytes(target, "old");
        const std::string report = inChildWithFileSizeLimit(
            1024,
            [&] {
                reportFileSizeLimits();
                const WriteResult result =
                    replaceFile(target, std::string(4096, 'n'), FileAccess::Keep);
                return result.ok ? std::string() : "failed:" + result.error;
            },
            Signal::Default);
        EXPECT_EQ(report, "failed:" + systemReason(EFBIG));
        EXPECT_EQ(readBytes(target), "old");
    }
}

// Only what an earlier run left is cleared: files of the target's own pattern that no live run
// holds and that are the user's. Everything else in the folder stays.
TEST_F(FilesReplace, ClearsOnlyTheStaleTemporaryFilesOfItsTarget) {
    writeBytes(target, "old");
    // The suffix is eight lowercase letters or digits; the second name shows that it is not
    // limited to hexadecimal digits.
    const std::vector<std::string> stale = {"orvik.ini.orvik-0a1b2c3d", "orvik.ini.orvik-zzzzzzzz"};
    for (const std::string& name : stale)
        writeBytes(dir.file(name), "stale");
    // The code below picks entries by index: 1 to 5 become ordinary files, 6 is held open, 7 is a
    // folder. New names belong at the end or need those indices changed. The capitals entry ends
    // in E, not D, because on a file system that ignores case it would otherwise be the same file
    // as the first stale one.
    std::vector<std::string> kept = {
        "orvik.ini",
        "orvik.ini.orvik-0A1B2C3E",      // capitals: not ours
        "orvik.ini.orvik-0a1b2c3",       // a letter short
        "orvik.ini.orvik-0a1b2c3d4",     // a letter over
        "orvik.ini.backup1",             // the user's own
        "passwords.txt.orvik-0a1b2c3d",  // another target's
        "orvik.ini.orvik-11111111",      // in use by a live run
        "orvik.ini.orvik-folder01",
    };
    for (std::size_t i = 1; i < 6; ++i)
        writeBytes(dir.file(kept[i]), "kept");
    // Has to stay in scope past the replaceFile call, since the file counts as in use only while
    // it is held.
    const HeldFile live(dir.file(kept[6]), "live");
    // "folder01" fits the eight-character pattern, so only its being a folder keeps it.
    std::filesystem::create_directory(fsPath(dir.file(kept[7])));
    if constexpr (kHasFifos) {
        // A link is not followed, nor is what it points at taken.
        std::filesystem::create_symlink(fsPath(dir.file(kept[5])),
                                        fsPath(dir.file("orvik.ini.orvik-22222222")));
        kept.emplace_back("orvik.ini.orvik-22222222");
    }
    if constexpr (kHasPermissionBits) {
        const std::string others = dir.file("orvik.ini.orvik-33333333");
        writeBytes(others, "another user's");
        // Changing a file's owner usually takes root rights. Where that fails the file is still
        // the user's own and no example of this case, so it is removed before the call.
        if (giveToAnotherUser(others))
            kept.emplace_back("orvik.ini.orvik-33333333");
        else
            std::filesystem::remove(fsPath(others));
    }

    const WriteResult result = replaceFile(target, "new", FileAccess::Keep);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readBytes(target), "new");
    std::sort(kept.begin(), kept.end());
    // One comparison checks both halves: a stale file that survived and a kept one that was
    // cleared each make the lists differ.
    EXPECT_EQ(dir.entries(), kept);
    // After the sort, index 1 is "orvik.ini.backup1", no longer the name in capitals.
    EXPECT_EQ(readBytes(dir.file(kept[1])), "kept");
}

TEST(FilesIsPlainFile, OnlyForRegularFiles) {
    TempDir dir;
    writeBytes(dir.file("file"), "x");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        bool expected;
    };
    std::vector<Case> cases = {{"file", true}, {"folder", false}, {"missing", false}};
    if constexpr (kHasFifos) {
        // Opening a pipe for reading normally waits for a writer, so a check that simply opened
        // the path would hang here.
        makeFifo(dir.file("pipe"));
        cases.push_back({"pipe", false});
    }
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isPlainFile(dir.file(row.name)), row.expected);
    }
}

TEST(FilesRead, StatusesAndBytes) {
    TempDir dir;
    writeBytes(dir.file("full"), kAwkward);
    writeBytes(dir.file("empty"), "");
    std::filesystem::create_directory(dir.file("folder"));

    const ReadResult full = readFile(dir.file("full"));
    EXPECT_EQ(full.status, ReadResult::Status::Ok);
    EXPECT_EQ(full.bytes, kAwkward);

    // An empty file is Ok with no bytes, so callers must tell it from a missing one by the status,
    // not by the bytes.
    const ReadResult empty = readFile(dir.file("empty"));
    EXPECT_EQ(empty.status, ReadResult::Status::Ok);
    EXPECT_EQ(empty.bytes, "");

    // A missing folder on the way counts as Missing too, not as a failure.
    for (const char* missing : {"missing", "nofolder/file"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(readFile(dir.file(missing)).status, ReadResult::Status::Missing);
    }

    // Something exists at the path but cannot be read as a file, so the status is Failed and a
    // reason comes with it.
    const ReadResult folder = readFile(dir.file("folder"));
    EXPECT_EQ(folder.status, ReadResult::Status::Failed);
    EXPECT_THAT(folder.error, ::testing::Not(IsEmpty()));
}

TEST(FilesProgramDirectory, HoldsThisTestProgram) {
    const std::string directory = programDirectory();
    ASSERT_FALSE(directory.empty());
    // An absolute path keeps its meaning whatever the working folder is.
    EXPECT_TRUE(fsPath(directory).is_absolute()) << directory;
    EXPECT_NE(directory.back(), '/');
    EXPECT_NE(directory.back(), '\\');
    // Finding the running test's own file there rules out some other existing folder.
    EXPECT_TRUE(isPlainFile(joinPath(directory, ORVIK_TEST_PROGRAM)));
}

// Folder and file names beyond ASCII, as a Russian user names them: the program's text is
// UTF-8, and on Windows it reaches the system through the wide API.
TEST(FilesUnicodeNames, AreFoundReadAndReplacedInPlace) {
    TempDir dir;
    const std::string folder = dir.file("Пароли и Генератор");
    // fsPath carries the UTF-8 name over to a path; on Windows a path made straight from a narrow
    // string would be read in the code page.
    std::filesystem::create_directory(fsPath(folder));
    const std::string file = joinPath(folder, "настройки.ini");

    EXPECT_FALSE(isPlainFile(file));
    EXPECT_EQ(readFile(file).status, ReadResult::Status::Missing);
    // The first call creates the file and the second replaces it, so both ways go through the
    // non-ASCII name, once with each access value.
    ASSERT_TRUE(replaceFile(file, "первый", FileAccess::Keep).ok);
    ASSERT_TRUE(replaceFile(file, "второй", FileAccess::OwnerOnly).ok);
    EXPECT_TRUE(isPlainFile(file));
    const ReadResult read = readFile(file);
    EXPECT_EQ(read.status, ReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, "второй");
    // Found under the same name by the system's own listing.
    EXPECT_THAT(dir.entries(), ElementsAre("Пароли и Генератор"));
    std::vector<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder)))
        inside.push_back(utf8Of(entry.path().filename()));
    // A single entry means that the second call replaced the first file rather than adding one
    // under a garbled name, and that no temporary file remains.
    EXPECT_THAT(inside, ElementsAre("настройки.ini"));
}

}  // namespace
}  // namespace orvik::platform
