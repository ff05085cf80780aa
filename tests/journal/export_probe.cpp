// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a journal file as the window's export does, for tests that stop it on the way:
//   export_probe PATH TEXT [--named]
// --named makes the temporary file under a name from the start, as where the file system
// cannot leave it unnamed.
#include <cstdio>
#include <string_view>

#include "journal/journal.h"
#include "platform/posix.h"

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const bool named = argc > 3 && std::string_view(argv[3]) == "--named";
    const orvik::platform::WriteResult result =
        named ? orvik::platform::posix::replaceFile(argv[1], argv[2],
                                                    orvik::platform::FileAccess::OwnerOnly,
                                                    orvik::platform::posix::Temporary::Named)
              : orvik::journal::writeJournalFile(argv[1], argv[2]);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
