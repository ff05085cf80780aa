// SPDX-License-Identifier: GPL-3.0-or-later
// wine_start_stand_in COUNT_FILE WAY: counts its starts in COUNT_FILE and ends as WAY says:
// "once" fails its first start as Wine fails one (Wine's line on standard error, nothing else,
// status 1) and then writes "ran"; "console" fails its first as console_code_page does when Wine
// could not make its console (the helper's line, status 125) and then writes "ran"; "ran"
// writes a line of its own, then Wine's, and ends with status 1, as a program that ran and
// failed.
#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 125;
    int starts = 0;
    std::ifstream(argv[1]) >> starts;
    std::ofstream(argv[1]) << ++starts;
    const char* wine =
        "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user "
        "data: c0000018\n";
    const bool console = std::strcmp(argv[2], "console") == 0;
    if (console || std::strcmp(argv[2], "once") == 0) {
        if (starts == 1) {
            std::fputs(
                console ? "console_code_page: no code page 65001 for the console: error 6\n" : wine,
                stderr);
            return console ? 125 : 1;
        }
        std::puts("ran");
        return 0;
    }
    std::puts("[ RUN      ] A.B");
    std::fflush(stdout);
    std::fputs(wine, stderr);
    return 1;
}
