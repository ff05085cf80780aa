// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Between UTF-16 and the system's narrow encoding, as the Windows "A" functions convert: the
// ANSI code page on Windows, UTF-8 elsewhere. What the narrow encoding cannot hold becomes its
// replacement character ('?' in a code page, U+FFFD in UTF-8), and so does a broken sequence.
namespace orvik::platform {

// What a UTF-8 file may begin with to say so, which Windows editors write.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string narrowFromUtf16(std::u16string_view text);
std::u16string utf16FromNarrow(std::string_view text);

// Between UTF-8, the program's own text, and the narrow encoding, the same way. On POSIX the
// narrow encoding is UTF-8, and the bytes pass unchanged.
std::string narrowFromUtf8(std::string_view text);
std::string utf8FromNarrow(std::string_view text);

// How lines of a text end on this system, for text handed to other programs (the clipboard):
// LF on POSIX, CR LF on Windows.
std::string_view textLineEnd();

// The first `characters` characters of a narrow text, never a part of one: a UTF-8 sequence,
// or a double-byte character of the ANSI code page, stays whole or goes whole. A stray byte
// counts as a character of its own.
std::string_view narrowPrefix(std::string_view text, std::size_t characters);

}  // namespace orvik::platform
