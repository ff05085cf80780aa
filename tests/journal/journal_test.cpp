#include "journal/journal.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace orvik::journal {
namespace {

using orvik::testing::modeOf;
using orvik::testing::readBytes;
using orvik::testing::TempDir;
using orvik::testing::writeBytes;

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

TEST_F(JournalFile, IsWrittenWholeAndReadableByItsOwnerOnly) {
    ASSERT_TRUE(writeJournalFile(path, "abc\r\nxyz\r\n"));
    EXPECT_EQ(readBytes(path), "abc\r\nxyz\r\n");
    EXPECT_EQ(modeOf(path), 0600);
}

TEST_F(JournalFile, AnExistingFileIsOverwrittenAndMadeOwnerOnly) {
    writeBytes(path, "old entries that are much longer than the new ones\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(writeJournalFile(path, "new\r\n"));
    EXPECT_EQ(readBytes(path), "new\r\n");
    EXPECT_EQ(modeOf(path), 0600);
    ASSERT_TRUE(writeJournalFile(path, ""));
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(modeOf(path), 0600);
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

// A disk that runs out of room, made with a file-size limit in a child process; this holds for
// root too, for whom a read-only folder is no obstacle.
TEST_F(JournalFile, RunningOutOfRoomLeavesThePreviousFileWhole) {
    const std::string old = "first\r\nsecond\r\n";
    writeBytes(path, old);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = writeJournalFile(path, std::string(64 * 1024, 'x'));
        ::_exit(!result.ok && !result.error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must fail and say why";
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"passwords.txt"});
}

}  // namespace
}  // namespace orvik::journal
