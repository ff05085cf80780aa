#include "platform/files.h"

#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace orvik::platform {
namespace {

using orvik::testing::modeOf;
using orvik::testing::readBytes;
using orvik::testing::TempDir;
using orvik::testing::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

// Bytes a text-mode write or a C-string copy would damage.
const std::string kAwkward = std::string("line\r\nnext\nNUL:\0:end", 20) + std::string(5000, 'x');

class FilesReplace : public ::testing::Test {
  protected:
    TempDir dir;
    std::string target = dir.file("orvik.ini");
};

TEST_F(FilesReplace, CreatesANewFileWithTheBytes) {
    const WriteResult result = replaceFile(target, kAwkward, FileAccess::Keep);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(static_cast<bool>(result));
    EXPECT_EQ(readBytes(target), kAwkward);
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST_F(FilesReplace, ReplacesALongerExistingFileWhole) {
    writeBytes(target, std::string(10000, 'o'));
    ASSERT_TRUE(replaceFile(target, "short", FileAccess::Keep).ok);
    EXPECT_EQ(readBytes(target), "short");
    ASSERT_TRUE(replaceFile(target, "", FileAccess::Keep).ok);
    EXPECT_EQ(readBytes(target), "");
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST_F(FilesReplace, KeepLeavesAnExistingFilesMode) {
    writeBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const ScopedUmask mask(077);  // would give 0600 if it were applied
    ASSERT_TRUE(replaceFile(target, "new", FileAccess::Keep).ok);
    EXPECT_EQ(modeOf(target), 0640u);
}

TEST_F(FilesReplace, KeepGivesANewFileTheUmaskMode) {
    const struct {
        mode_t umask;
        mode_t expected;
    } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}};
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "umask 0" << std::oct << row.umask);
        ::unlink(target.c_str());
        const ScopedUmask mask(row.umask);
        ASSERT_TRUE(replaceFile(target, "x", FileAccess::Keep).ok);
        EXPECT_EQ(modeOf(target), row.expected);
    }
}

TEST_F(FilesReplace, OwnerOnlyGives0600ToNewAndExistingFiles) {
    const ScopedUmask mask(0);  // a new file would otherwise come out 0666
    ASSERT_TRUE(replaceFile(target, "new", FileAccess::OwnerOnly).ok);
    EXPECT_EQ(modeOf(target), 0600u);

    const std::string existing = dir.file("shared.ini");
    writeBytes(existing, "old");
    ASSERT_EQ(::chmod(existing.c_str(), 0644), 0);
    ASSERT_TRUE(replaceFile(existing, "new", FileAccess::OwnerOnly).ok);
    EXPECT_EQ(modeOf(existing), 0600u);
    EXPECT_EQ(readBytes(existing), "new");
}

// Every failure: !ok with a reason, the old file as it was, no temporary file left.
TEST_F(FilesReplace, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    const std::string old = "[ORVIK]\r\nRADIUS=1\r\n";
    writeBytes(target, old);
    writeBytes(dir.file("plain"), "p");
    std::filesystem::create_directory(dir.file("taken"));
    writeBytes(dir.file("taken/inside"), "i");

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder missing", dir.file("missing/orvik.ini")},
        {"a directory in the file's place", dir.file("taken")},
        {"a file in the folder's place", dir.file("plain/orvik.ini")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const WriteResult result = replaceFile(row.path, kAwkward, FileAccess::Keep);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(static_cast<bool>(result));
        EXPECT_THAT(result.error, ::testing::Not(IsEmpty()));
        EXPECT_EQ(readBytes(target), old);
        EXPECT_EQ(readBytes(dir.file("taken/inside")), "i");
        EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini", "plain", "taken"));
    }
}

// Runs `body` in a forked child whose files may not grow past `limit` bytes, and returns the
// reason replaceFile gave there ("" when it succeeded).
std::string failInChildBeyondFileSize(rlim_t limit, const std::function<WriteResult()>& body) {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN);  // so write() fails with EFBIG instead of killing the child
        const rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        const WriteResult result = body();
        const std::string report = result.ok ? std::string() : "failed:" + result.error;
        const ssize_t ignored = ::write(channel[1], report.data(), report.size());
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        report.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return report;
}

TEST_F(FilesReplace, AWriteBeyondTheFileSizeLimitFails) {
    const std::string old = "old bytes";
    writeBytes(target, old);
    // The first write is cut short at the limit and the next one fails: both paths are taken.
    const std::string report = failInChildBeyondFileSize(
        4096, [&] { return replaceFile(target, std::string(100000, 'n'), FileAccess::Keep); });
    EXPECT_THAT(report, ::testing::StartsWith("failed:"));
    EXPECT_GT(report.size(), std::string("failed:").size());
    EXPECT_EQ(readBytes(target), old);
    EXPECT_THAT(dir.entries(), ElementsAre("orvik.ini"));
}

TEST(FilesIsPlainFile, OnlyForRegularFiles) {
    TempDir dir;
    writeBytes(dir.file("file"), "x");
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"file", true}, {"folder", false}, {"pipe", false}, {"missing", false}};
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

    const ReadResult empty = readFile(dir.file("empty"));
    EXPECT_EQ(empty.status, ReadResult::Status::Ok);
    EXPECT_EQ(empty.bytes, "");

    for (const char* missing : {"missing", "nofolder/file"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(readFile(dir.file(missing)).status, ReadResult::Status::Missing);
    }

    const ReadResult folder = readFile(dir.file("folder"));
    EXPECT_EQ(folder.status, ReadResult::Status::Failed);
    EXPECT_THAT(folder.error, ::testing::Not(IsEmpty()));
}

TEST(FilesJoinPath, AppendsTheSeparatorWhateverTheFolderEndsWith) {
    const struct {
        const char* directory;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/opt/orvik", "orvik.ini", "/opt/orvik/orvik.ini"},
        {"/opt/orvik/", "orvik.ini", "/opt/orvik//orvik.ini"},
        {"", "orvik.ini", "/orvik.ini"},
        {"rel", "", "rel/"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(joinPath(row.directory, row.name), row.expected);
    }
}

TEST(FilesProgramDirectory, HoldsThisTestProgram) {
    const std::string directory = programDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.front(), '/');
    EXPECT_NE(directory.back(), '/');
    EXPECT_TRUE(isPlainFile(joinPath(directory, program_invocation_short_name)));
}

}  // namespace
}  // namespace orvik::platform
