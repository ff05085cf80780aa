// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

namespace orvik::journal {

std::string exportText(const std::vector<std::string>& entries) {
    std::size_t size = 0;
    for (const auto& entry : entries)
        size += entry.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

platform::WriteResult writeJournalFile(const std::string& path, std::string_view text) {
    return platform::replaceFile(path, text, platform::FileAccess::OwnerOnly);
}

}  // namespace orvik::journal
