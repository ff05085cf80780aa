// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32.h"

#include <algorithm>
#include <iterator>

#include "platform/wipe.h"

namespace orvik::platform::win32 {
namespace {

struct StandIn {
    char32_t character;
    std::string_view text;
};

// What the Russian texts use beyond the letters, and their like.
constexpr StandIn kStandIns[] = {
    {U'\u00AB', "\""}, {U'\u00BB', "\""}, {U'\u201C', "\""}, {U'\u201D', "\""},  {U'\u201E', "\""},
    {U'\u201F', "\""}, {U'\u2033', "\""}, {U'\u2018', "'"},  {U'\u2019', "'"},   {U'\u201A', "'"},
    {U'\u201B', "'"},  {U'\u2032', "'"},  {U'\u2010', "-"},  {U'\u2011', "-"},   {U'\u2012', "-"},
    {U'\u2013', "-"},  {U'\u2014', "-"},  {U'\u2015', "-"},  {U'\u2212', "-"},   {U'\u2026', "..."},
    {U'\u00A0', " "},  {U'\u2002', " "},  {U'\u2003', " "},  {U'\u2009', " "},   {U'\u202F', " "},
    {U'\u2116', "No"}, {U'\u00B1', "+-"}, {U'\u00D7', "x"},  {U'\u2022', "*"},   {U'\u2264', "<="},
    {U'\u2265', ">="}, {U'\u2192', "->"}, {U'\u2190', "<-"}, {U'\u00A9', "(c)"},
};

// The code pages that take no flags and say nothing of what they could not hold (UTF-7, the
// ISO-2022 and other stateful ones); GB 18030 holds every character anyway.
bool takesNoFlags(UINT codePage) {
    return codePage == 42 || codePage == 65000 || codePage == 52936 || codePage == 54936 ||
           (codePage >= 50220 && codePage <= 50229) || (codePage >= 57002 && codePage <= 57011);
}

// The bytes of `wide` in the code page; false when some character had no place there.
bool convert(std::wstring_view wide, UINT codePage, std::string& out) {
    const int size = static_cast<int>(wide.size());
    const bool exact = !takesNoFlags(codePage);
    BOOL lacking = FALSE;
    const DWORD flags = exact ? WC_NO_BEST_FIT_CHARS : 0;
    const char* fill = exact ? "?" : nullptr;
    BOOL* lacked = exact ? &lacking : nullptr;
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, fill, lacked);
    out.assign(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), length, fill, lacked);
    return length > 0 && !lacking;
}

}  // namespace

std::wstring toWide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

bool Handle::close() {
    if (!valid())
        return true;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0;
}

// The text goes whole when the code page holds it, as every password does; else character by
// character. The texts are passwords too: what is left on the way is zeroed.
std::string toCodePage(std::string_view utf8, UINT codePage) {
    if (codePage == CP_UTF8 || utf8.empty() || !IsValidCodePage(codePage))
        return std::string(utf8);
    std::wstring wide = toWide(utf8);
    std::string out;
    if (!convert(wide, codePage, out)) {
        platform::wipe(out);
        out.clear();
        std::string piece;
        for (std::size_t at = 0; at < wide.size();) {
            const bool pair = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() &&
                              IS_LOW_SURROGATE(wide[at + 1]);
            const std::wstring_view character = std::wstring_view(wide).substr(at, pair ? 2 : 1);
            at += character.size();
            if (convert(character, codePage, piece)) {
                out += piece;
                continue;
            }
            const auto standIn = std::find_if(
                std::begin(kStandIns), std::end(kStandIns), [&](const StandIn& standing) {
                    return !pair && standing.character == character.front();
                });
            if (standIn == std::end(kStandIns) || !convert(toWide(standIn->text), codePage, piece))
                convert(L"?", codePage, piece);
            out += piece;
        }
        platform::wipe(piece);
    }
    platform::wipe(wide.data(), wide.size() * sizeof(wchar_t));
    return out;
}

}  // namespace orvik::platform::win32
