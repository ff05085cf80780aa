#include "journal/journal.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/permissions.h"
#include "tests/support/temp_dir.h"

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

class JournalFile : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("passwords.txt");
};

// The modes are checked where the system has them.
TEST_F(JournalFile, IsWrittenWholeAndReadableByItsOwnerOnly) {
    ASSERT_TRUE(writeJournalFile(path, "abc\r\nxyz\r\n"));
    EXPECT_EQ(readBytes(path), "abc\r\nxyz\r\n");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(path), 0600u);
    }
}

TEST_F(JournalFile, AnExistingFileIsOverwrittenAndMadeOwnerOnly) {
    writeBytes(path, "old entries that are much longer than the new ones\r\n");
    if constexpr (kHasPermissionBits) {
        setMode(path, 0644);
    }
    ASSERT_TRUE(writeJournalFile(path, "new\r\n"));
    EXPECT_EQ(readBytes(path), "new\r\n");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(path), 0600u);
    }
    ASSERT_TRUE(writeJournalFile(path, ""));
    EXPECT_EQ(readBytes(path), "");
    if constexpr (kHasPermissionBits) {
        EXPECT_EQ(modeOf(path), 0600u);
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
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

}  // namespace
}  // namespace orvik::journal
