// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

// Symbolic links where the program's files belong, in folders laid out as a user's would be:
// each case has a folder of its own holding `prog/` (the program's folder, where the links
// are) and `vault/` (a private folder, holding vault/passwords.txt = "old").
//
// POSIX makes the links here. On Windows they need a privilege, and Wine's CreateSymbolicLinkW
// makes none at all; but Wine follows the links of the file system it runs on. So there the
// test is run twice by tests/platform/wine_links.sh: once with ORVIK_LINKS_LAYOUT naming a file
// for the layout, which the script makes with ln, and once with ORVIK_LINKS_MADE naming the
// folder where it made them.
namespace orvik::testing {

struct Link {
    std::string name;    // in prog/
    std::string target;  // as the link holds it; a leading "@" stands for the case's folder
};

class LinkLayout {
  public:
    // Makes the folders and links of every case (each a list of links) where this system
    // can; else writes the layout out, or finds it made. ready() tells which.
    explicit LinkLayout(const std::vector<std::vector<Link>>& cases) {
#ifdef _WIN32
        // The wide environment: the narrow one is in the ANSI code page, which may lack letters.
        const auto variable = [](const wchar_t* name) -> std::string {
            const wchar_t* value = _wgetenv(name);
            return value != nullptr ? utf8Of(std::filesystem::path(value)) : std::string();
        };
        if (const std::string made = variable(L"ORVIK_LINKS_MADE"); !made.empty()) {
            root_ = made;
            return;
        }
        if (const std::string layout = variable(L"ORVIK_LINKS_LAYOUT"); !layout.empty()) {
            // One line a link: its case, its name and its target, between tabs.
            std::ofstream out(fsPath(layout), std::ios::binary);
            for (std::size_t i = 0; i < cases.size(); ++i)
                for (const Link& link : cases[i])
                    out << i << '\t' << link.name << '\t' << link.target << '\n';
            why_ = "the layout is written out for wine_links.sh";
            return;
        }
        why_ = "Windows makes no links without a privilege; wine_links.sh makes them under Wine";
#else
        root_ = dir_.path();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string folder = caseFolder(i);
            std::filesystem::create_directories(fsPath(folder + "/prog"));
            std::filesystem::create_directories(fsPath(folder + "/vault"));
            writeBytes(folder + "/vault/passwords.txt", "old");
            for (const Link& link : cases[i]) {
                const std::string target =
                    link.target.starts_with('@') ? folder + link.target.substr(1) : link.target;
                std::filesystem::create_symlink(fsPath(target),
                                                fsPath(folder + "/prog/" + link.name));
            }
        }
#endif
    }

    // Empty when the links are there; else why not.
    const std::string& why() const {
        return why_;
    }

    // A case's folder, and a path inside it given with '/'.
    std::string caseFolder(std::size_t index) const {
        return platform::joinPath(root_, std::to_string(index));
    }
    std::string file(std::size_t index, std::string path) const {
#ifdef _WIN32
        for (char& c : path)
            if (c == '/')
                c = '\\';
#endif
        return platform::joinPath(caseFolder(index), path);
    }

  private:
    TempDir dir_;
    std::string root_;
    std::string why_;
};

}  // namespace orvik::testing
