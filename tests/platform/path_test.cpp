// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/path.h"

#include <string>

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

}  // namespace
}  // namespace orvik::platform
