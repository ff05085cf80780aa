// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvik::platform {
namespace {

// '|' stands for the system's separator in every row.
#ifdef _WIN32
const std::string kSeparator = "\\";
#else
const std::string kSeparator = "/";
#endif

std::string native(std::string text) {
    for (std::size_t at; (at = text.find('|')) != std::string::npos;)
        text.replace(at, 1, kSeparator);
    return text;
}

TEST(PathJoin, AppendsTheSeparatorWhateverTheFolderEndsWith) {
    const struct {
        std::string directory;
        const char* name;
        std::string expected;
    } cases[] = {
        {"|opt|orvik", "orvik.ini", "|opt|orvik|orvik.ini"},
        {"|opt|orvik|", "orvik.ini", "|opt|orvik||orvik.ini"},
        {"", "orvik.ini", "|orvik.ini"},
        {"rel", "", "rel|"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(joinPath(native(row.directory), row.name), native(row.expected));
    }
}

struct SplitCase {
    const char* path;
    const char* parent;
    const char* name;
};

void expectSplits(const SplitCase* begin, const SplitCase* end) {
    for (const SplitCase* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->path);
        const std::string path = native(row->path);
        EXPECT_EQ(parentOf(path), native(row->parent));
        EXPECT_EQ(nameOf(path), native(row->name));
    }
}

TEST(PathSplit, GivesTheFolderAndTheNameAtTheLastSeparator) {
    const SplitCase cases[] = {
        {"|home|ann|orvik.ini", "|home|ann", "orvik.ini"},
        {"rel|orvik.ini", "rel", "orvik.ini"},
        {"|orvik.ini", "|", "orvik.ini"},  // a file in the root keeps the root as its folder
        {"|", "|", ""},
        {"orvik.ini", ".", "orvik.ini"},
        {"", ".", ""},
        {"|home|ann|", "|home|ann", ""},
        {"|a b|Пароли|passwords.txt", "|a b|Пароли", "passwords.txt"},
    };
    expectSplits(std::begin(cases), std::end(cases));
}

#ifdef _WIN32
TEST(PathSplit, KnowsWindowsDrivesAndBothSeparators) {
    const SplitCase cases[] = {
        {"C:\\orvik.exe", "C:\\", "orvik.exe"},
        {"C:/Program Files/orvik/orvik.exe", "C:/Program Files/orvik", "orvik.exe"},
        {"C:\\Users\\ann/orvik.ini", "C:\\Users\\ann", "orvik.ini"},
        {"C:orvik.ini", "C:", "orvik.ini"},
        {"C:\\", "C:\\", ""},
        {"\\\\server\\share\\orvik.ini", "\\\\server\\share", "orvik.ini"},
    };
    expectSplits(std::begin(cases), std::end(cases));
}
#else
TEST(PathSplit, TakesABackslashAsPartOfAName) {
    const SplitCase cases[] = {
        {"/home/ann/a\\b.ini", "/home/ann", "a\\b.ini"},
        {"C:\\orvik.exe", ".", "C:\\orvik.exe"},
    };
    expectSplits(std::begin(cases), std::end(cases));
}
#endif

// Absolute: the same place from any working folder, whatever the current drive and folder.
TEST(PathAbsolute, IsARootOnPosixAndADriveOrAShareOnWindows) {
    const struct {
        const char* path;
        bool posix, windows;
    } cases[] = {
        {"/home/ann", true, false}, {"/", true, false},    {"rel/x", false, false},
        {"", false, false},         {"~/x", false, false}, {"C:\\x", false, true},
        {"C:/x", false, true},      {"c:\\", false, true}, {"C:x", false, false},
        {"\\\\s\\x", false, true},  {"//s/x", true, true}, {"1:\\x", false, false},
    };
#ifdef _WIN32
    constexpr bool kWindows = true;
#else
    constexpr bool kWindows = false;
#endif
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(isAbsolutePath(row.path), kWindows ? row.windows : row.posix);
    }
}

// What a walk that makes the folders one by one meets: never the root, never a share's name.
TEST(PathPrefixes, AreTheFoldersBelowTheRootDownToThePath) {
    const struct {
        const char* path;
        std::vector<std::string> prefixes;
    } cases[] = {
        {"|a|b", {"|a", "|a|b"}},
        {"|a|b|", {"|a", "|a|b"}},
        {"|a||b", {"|a", "|a||b"}},
        {"rel|x", {"rel", "rel|x"}},
        {"|", {}},
        {"", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        std::vector<std::string> expected;
        for (const std::string& prefix : row.prefixes)
            expected.push_back(native(prefix));
        EXPECT_EQ(pathPrefixes(native(row.path)), expected);
    }
#ifdef _WIN32
    EXPECT_EQ(pathPrefixes("C:\\Users\\ann/orvik"),
              (std::vector<std::string>{"C:\\Users", "C:\\Users\\ann", "C:\\Users\\ann/orvik"}));
    EXPECT_EQ(pathPrefixes("\\\\server\\share\\a\\b"),
              (std::vector<std::string>{"\\\\server\\share\\a", "\\\\server\\share\\a\\b"}));
    EXPECT_EQ(pathPrefixes("\\\\server\\share"), std::vector<std::string>{});
#endif
}

}  // namespace
}  // namespace orvik::platform
