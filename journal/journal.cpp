// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include "platform/text.h"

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

std::string journalFileBytes(std::string_view text) {
    std::string narrow = platform::narrowFromUtf8(text);
    if (platform::utf8FromNarrow(narrow) == text)
        return narrow;
    return "\xEF\xBB\xBF" + std::string(text);
}

platform::WriteResult exportJournal(const settings::FileLocations& files, const std::string& path,
                                    std::string_view text) {
    const auto folder = settings::prepareFolderFor(files, path, platform::FileAccess::OwnerOnly);
    if (!folder)
        return folder;
    return writeJournalFile(path, journalFileBytes(text));
}

}  // namespace orvik::journal
