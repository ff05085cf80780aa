// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/hostile_files.h"
#include "tests/support/links.h"
#include "tests/support/permissions.h"

namespace orvik::platform {
namespace {

using namespace orvik::testing;

struct LinkCase {
    const char* name;
    std::vector<Link> links;  // the first is the file's own name, passwords.txt
    const char* written;      // the file the bytes reach; nullptr: the replacement fails
};

const std::vector<LinkCase> kCases = {
    {"a link into a private folder",
     {{"passwords.txt", "../vault/passwords.txt"}},
     "vault/passwords.txt"},
    {"an absolute link", {{"passwords.txt", "@/vault/passwords.txt"}}, "vault/passwords.txt"},
    {"a chain of links",
     {{"passwords.txt", "step.txt"}, {"step.txt", "../vault/passwords.txt"}},
     "vault/passwords.txt"},
    {"a link to a file not made yet", {{"passwords.txt", "../vault/new.txt"}}, "vault/new.txt"},
    {"a link into a folder that is missing, a vault not mounted",
     {{"passwords.txt", "../unmounted/passwords.txt"}},
     nullptr},
    {"a link to itself", {{"passwords.txt", "passwords.txt"}}, nullptr},
    {"a loop of two links",
     {{"passwords.txt", "other.txt"}, {"other.txt", "passwords.txt"}},
     nullptr},
    {"a link to a folder", {{"passwords.txt", "../vault"}}, nullptr},
    {"a link through a file", {{"passwords.txt", "../vault/passwords.txt/inside"}}, nullptr},
};

std::vector<std::vector<Link>> layoutOf(const std::vector<LinkCase>& cases) {
    std::vector<std::vector<Link>> links;
    for (const LinkCase& c : cases)
        links.push_back(c.links);
    return links;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder)))
        names.push_back(utf8Of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// A link where the file belongs stays a link: the file it leads to is replaced, in its own
// folder, and made there when it is missing, as a write to the name goes through links. Where
// that cannot be, the replacement fails and nothing is written: not beside the link, where the
// passwords would stand in the clear, nor anywhere else.
TEST(LinkedFile, AReplacementGoesThroughTheLinkOrFailsWritingNothing) {
    const LinkLayout layout(layoutOf(kCases));
    if (!layout.why().empty())
        GTEST_SKIP() << layout.why();
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const LinkCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        const std::string prog = layout.file(i, "prog");
        const std::string vault = layout.file(i, "vault");
        const std::string name = layout.file(i, "prog/passwords.txt");
        std::vector<std::string> links;
        for (const Link& link : c.links)
            links.push_back(stateOf(layout.file(i, "prog/" + link.name)));

        const WriteResult result = replaceFile(name, "new\r\n", FileAccess::OwnerOnly);
        EXPECT_EQ(result.ok, c.written != nullptr) << result.error;
        if (c.written != nullptr) {
            const std::string written = layout.file(i, c.written);
            EXPECT_EQ(readBytes(written), "new\r\n");
            EXPECT_EQ(readBytes(name), "new\r\n");
            EXPECT_TRUE(isOwnersAlone(written));
        } else {
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(readBytes(layout.file(i, "vault/passwords.txt")), "old");
        }
        // Nothing beside the links (under Wine a link shows only while it leads to a file), and
        // no temporary file left with the target.
        for (const std::string& beside : namesIn(prog)) {
            EXPECT_TRUE(std::any_of(c.links.begin(), c.links.end(), [&beside](const Link& link) {
                return link.name == beside;
            })) << beside;
        }
        std::vector<std::string> vaultNames = {"passwords.txt"};
        if (c.written != nullptr && std::string(c.written) == "vault/new.txt")
            vaultNames.insert(vaultNames.begin(), "new.txt");
        EXPECT_EQ(namesIn(vault), vaultNames);
#ifndef _WIN32
        // Under Wine a link shows as the file it leads to; wine_links.sh checks them there.
        for (std::size_t l = 0; l < c.links.size(); ++l)
            EXPECT_EQ(stateOf(layout.file(i, "prog/" + c.links[l].name)), links[l]);
#endif
    }
}

}  // namespace
}  // namespace orvik::platform
