// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace orvik::journal {

// The most entries a list with a 16-bit signed count can hold.
inline constexpr int kMaxEntries = 32767;

// Every entry followed by CR LF, in list order; an empty journal gives the empty text.
std::string exportText(const std::vector<std::string>& entries);

// Writes the journal file whole and atomically. It holds passwords in the clear, so it is made
// readable and writable by its owner only, also when it existed before. On failure the old
// file is untouched and the result carries the system's reason.
platform::WriteResult writeJournalFile(const std::string& path, std::string_view text);

}  // namespace orvik::journal
