// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include "platform/text.h"
#include "platform/wipe.h"

namespace orvik::journal {

std::string exportText(const std::vector<std::string>& entries, std::string_view lineEnd) {
    std::size_t size = 0;
    for (const auto& entry : entries)
        size += entry.size() + lineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& entry : entries) {
        text += entry;
        text += lineEnd;
    }
    return text;
}

platform::WriteResult writeJournalFile(const std::string& path, std::string_view text) {
    return platform::replaceFile(path, text, platform::FileAccess::OwnerOnly);
}

// Every copy of the passwords made on the way is zeroed before it is freed.
std::string journalFileBytes(std::string_view text) {
    std::string narrow = platform::narrowFromUtf8(text);
    std::string back = platform::utf8FromNarrow(narrow);
    const bool holds = back == text;
    platform::wipe(back);
    if (holds)
        return narrow;
    platform::wipe(narrow);
    std::string marked;
    marked.reserve(platform::kUtf8ByteOrderMark.size() + text.size());
    marked.append(platform::kUtf8ByteOrderMark).append(text);
    return marked;
}

// Read with no room for a byte, so that only the size of what is there is learnt.
std::optional<std::uintmax_t> replacedBytes(const std::string& path) {
    const platform::ReadResult read = platform::readFile(path, 0);
    if (read.status == platform::ReadResult::Status::TooLarge)
        return read.size;
    return std::nullopt;
}

platform::WriteResult exportJournal(const settings::FileLocations& files, const std::string& path,
                                    std::string_view text) {
    const auto folder = settings::prepareFolderFor(files, path, platform::FileAccess::OwnerOnly);
    if (!folder)
        return folder;
    std::string bytes = journalFileBytes(text);
    auto written = writeJournalFile(path, bytes);
    platform::wipe(bytes);
    return written;
}

}  // namespace orvik::journal
