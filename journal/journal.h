// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "settings/locations.h"

namespace orvik::journal {

// The most entries a list with a 16-bit signed count can hold.
inline constexpr int kMaxEntries = 32767;

// Every entry followed by `lineEnd`, in list order; an empty journal gives the empty text. The
// file takes CR LF on every system, so that a portable folder reads the same on both; the
// clipboard the line end of this system's texts (platform::textLineEnd()).
std::string exportText(const std::vector<std::string>& entries, std::string_view lineEnd = "\r\n");

// Writes the journal file whole and atomically. It holds passwords in the clear, so it is made
// readable and writable by its owner only, also when it existed before. On failure the old
// file is untouched and the result carries the system's reason.
platform::WriteResult writeJournalFile(const std::string& path, std::string_view text);

// The journal file's bytes for an export text in UTF-8: the system's narrow encoding, the ANSI
// code page on Windows; but where that cannot hold every character (an emoji, Cyrillic on a
// Western system) it would write '?' in their place, so such a text goes out in UTF-8 behind a
// byte-order mark, which every editor reads. The caller wipes the result (platform::wipe).
std::string journalFileBytes(std::string_view text);

// What an export to `path` would replace, in bytes: a file there that is not empty. Nothing for
// a missing or empty file, nor for one that cannot be looked at, which the export reports.
std::optional<std::uintmax_t> replacedBytes(const std::string& path);

// The file export: the export text (UTF-8) into the journal file at `path`, as
// journalFileBytes gives it. Where the files are the user's own, the journal's folder is made
// first, for the user alone, like the file.
platform::WriteResult exportJournal(const settings::FileLocations& files, const std::string& path,
                                    std::string_view text);

}  // namespace orvik::journal
