// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the build installs beside orvik-gen, from its option table:
//   orvik-gen-docs man-en | man-ru | bash | zsh | fish
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/documentation.h"
#include "orvik/config.h"

int main(int argc, char** argv) {
    using namespace orvik::cli;
    const std::string_view what = argc == 2 ? argv[1] : "";
    std::string text;
    if (what == "man-en")
        text = manPage(Language::English, ORVIK_VERSION);
    else if (what == "man-ru")
        text = manPage(Language::Russian, ORVIK_VERSION);
    else if (what == "bash")
        text = bashCompletion();
    else if (what == "zsh")
        text = zshCompletion();
    else if (what == "fish")
        text = fishCompletion();
    else {
        std::fprintf(stderr, "usage: orvik-gen-docs man-en|man-ru|bash|zsh|fish\n");
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
